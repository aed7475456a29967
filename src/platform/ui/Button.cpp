/*
 * Turns pointer clicks and submits into one onClick event, through a shared check in Press.
 */
#include "platform/ui/Button.h"

namespace qx::platform {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

void Button::OnPointerClick(PointerEventData& data) {
    (void)data;
    Press();
}

void Button::OnSubmit() { Press(); }

}  // namespace qx::platform
