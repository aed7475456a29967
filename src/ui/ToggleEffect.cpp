/*
 * Turns a toggle's change event into a filtered one by comparing with oldValue, then raises
 * `selected` and recolours the label. The subclass overrides the handler, so it raises `selected`
 * itself.
 */
#include "ui/ToggleEffect.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::ui {

using namespace qx::platform;

void ToggleEvent::Awake() {
    if (!toggle) toggle = GetComponent<Toggle>();
    Toggle* t = toggle.get();
    if (!t) return;
    oldValue = t->isOn();
    changed_ = t->onValueChanged.Subscribe([this](bool value) {
        if (value == oldValue) return;
        oldValue = value;
        OnValueChanged(value);
    });
}

void ToggleEvent::OnValueChanged(bool value) {
    if (value) selected.Raise();
}

void ToggleEffect::Awake() {
    if (!text) text = gameObject().GetComponentInChildren<Text>(true);
    // Must come before Recolor, because it fills in the toggle that Recolor reads.
    ToggleEvent::Awake();
    Recolor();
}

void ToggleEffect::OnValueChanged(bool value) {
    if (value) selected.Raise();
    Recolor();
}

void ToggleEffect::SetIsOn(bool value, bool notify) {
    Toggle* t = toggle.get();
    if (!t) return;
    if (notify) {
        t->SetIsOn(value);
        return;
    }
    t->SetIsOnWithoutNotify(value);
    // Updated by hand, as the silent path does not go through the subscription that normally does
    // it.
    oldValue = value;
    Recolor();
}

void ToggleEffect::Recolor() {
    Text* label = text.get();
    Toggle* t = toggle.get();
    if (label && t) label->SetColor(t->isOn() ? selectedTextColor : normalTextColor);
}

}  // namespace qx::ui
