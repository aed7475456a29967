#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
class Toggle;
}  // namespace qx::platform

namespace qx::ui {

// Watches a toggle (the one on its object unless set) and reports real changes: `selected` when
// it turns on.
class ToggleEvent : public platform::Component {
public:
    platform::Event<> selected;
    platform::Ref<platform::Toggle> toggle;
    bool oldValue = false;

    void Awake() override;

protected:
    // Called for a change to a value other than oldValue.
    virtual void OnValueChanged(bool value);

private:
    platform::Subscription changed_;
};

// A toggle whose label changes colour with its state (language and page tabs).
class ToggleEffect : public ToggleEvent {
public:
    platform::Color normalTextColor = platform::Color::white();
    platform::Color selectedTextColor = platform::Color::black();
    platform::Ref<platform::Text> text;  // the label inside the toggle unless set

    // notify: switch it as a tap would; otherwise silently, raising nothing.
    void SetIsOn(bool value, bool notify);

    void Awake() override;

protected:
    void OnValueChanged(bool value) override;

private:
    void Recolor();
};

}  // namespace qx::ui
