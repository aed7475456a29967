/*
 * Keeps on/off controls and the groups that tie them together in step. Clicks, submits and calls
 * from code all end in Toggle::Set, which consults the group, fades the graphic and then raises
 * the event. A toggle is on its group's list only while enabled. Toggle and group call each other:
 * NotifyToggleOn calls Set(false) on the others, and it goes no deeper because the toggle just
 * switched on still counts as on.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace qx::platform {

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState(true);
}

// An inactive toggle only remembers the group here; OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is asked, because AnyTogglesOn reads it: with A the only one on,
    // switching A off finds none on, and A goes back on with no event.
    isOn_ = value;
    ToggleGroup* group = group_.get();
    if (group && isActiveAndEnabled()) {
        // The last toggle on in a group that must keep one on stays on.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            if (!isOn_) {
                isOn_ = true;
                return;
            }
            // The others go off, and raise their events, before this toggle raises its own.
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowState(!isActiveAndEnabled());
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowState(bool instant) {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    (void)data;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.get()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
    ShowState(true);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = group_.get()) group->Unregister(*this);
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles_) {
        if (t.get() == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Empty references are dropped along with the toggle itself.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy: switching a toggle off may run handlers that change the group.
    std::vector<Ref<Toggle>> toggles = toggles_;
    for (const auto& ref : toggles) {
        Toggle* t = ref.get();
        if (!t || t == &toggle) continue;
        t->Set(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_) {
        if (t && t->isOn()) on.push_back(t.get());
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifted for the loop, or the last toggle on would switch itself back on in Set.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> toggles = toggles_;
    for (const auto& t : toggles) {
        if (t) t->Set(false, notify);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& t : toggles_) {
        if (t) {
            t->SetIsOn(true);
            return;
        }
    }
}

}  // namespace qx::platform
