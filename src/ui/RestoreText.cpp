/*
 * Remembers the field's last two values, so that a cancelled edit can go back to the one before
 * the platform's own restore.
 */
#include "ui/RestoreText.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"

namespace qx::ui {

using namespace qx::platform;

void RestoreText::Awake() {
    if (!input) input = GetComponent<InputField>();
    InputField* field = input.get();
    if (!field) return;
    valueChanged_ = field->onValueChanged.Subscribe([this](const std::string& text) {
        last = current;
        current = text;
        changed = true;
    });
    endEdit_ = field->onEndEdit.Subscribe([this](const std::string&) {
        InputField* f = input.get();
        // Old text "a", typed "ab", then cancelled: the restore makes last "ab" and current "a",
        // so "ab" returns. With no change since the press, last would be stale, hence the check of
        // changed.
        if (f && changed && f->wasCanceled()) f->SetText(last);
    });
}

void RestoreText::OnPointerDown(PointerEventData& data) {
    (void)data;
    if (InputField* field = input.get()) current = field->text();
    changed = false;
}

}  // namespace qx::ui
