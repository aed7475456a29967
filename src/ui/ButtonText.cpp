/*
 * Swaps the label's colour on press and puts it back on release. The colour put back is the one
 * Start read, not one given to the label later.
 */
#include "ui/ButtonText.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace qx::ui {

using namespace qx::platform;

void ButtonText::Start() {
    if (!text) text = gameObject().GetComponentInChildren<Text>(true);
    if (Text* t = text.get()) oldColor = t->color();
}

void ButtonText::OnPointerDown(PointerEventData& data) {
    (void)data;
    if (Text* t = text.get()) t->SetColor(pressedColor);
}

void ButtonText::OnPointerUp(PointerEventData& data) {
    (void)data;
    if (Text* t = text.get()) t->SetColor(oldColor);
}

}  // namespace qx::ui
