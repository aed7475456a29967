#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Slider;
}  // namespace qx::platform

namespace qx::world {

// Two groups of on-screen controls: `mobile` (joystick, look pad, run button) for touch screens
// and `standalone` (the keyboard and mouse help) for desktops. The settings key "Controls" forces
// one ("Touch" or "Desktop"); otherwise ("Auto") a device without a touch screen gets the desktop
// group, and one with a touch screen the group of whatever the player used last: a finger, or a
// key or mouse button.
class ControlRig : public platform::Component {
public:
    static constexpr const char* kSettingKey = "Controls";
    enum class Mode { Auto, Touch, Desktop };

    platform::Ref<platform::GameObject> mobile;
    platform::Ref<platform::GameObject> standalone;

    static Mode SettingMode();
    bool mobileShown() const { return mobileShown_; }
    void ShowMobile(bool show);

    void Start() override;
    void Update() override;

private:
    Mode mode_ = Mode::Auto;
    bool mobileShown_ = true;
};

// The room's pointer input: the mouse acts as a finger (its left button is the touch), and while
// the pointer is locked for looking around, the centre of the screen is where it points and it
// does not move. The interface's event system maps the pointer so; this switches the mouse's
// finger on for the room and gives game code that reads the pointer itself the same answer.
class StandaloneMobileInput : public platform::Component {
public:
    static platform::Vector2 PointerPosition();
    static platform::Vector2 PointerDelta();

    void OnEnable() override;
};

// A slider of the heads-up display and nothing more (scene wiring finds it by this).
class SliderHandler : public platform::Component {
public:
    platform::Ref<platform::Slider> slider;
};

}  // namespace qx::world
