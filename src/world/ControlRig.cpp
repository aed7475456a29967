/*
 * Chooses which group of on-screen controls is visible and answers where the pointer is. Start
 * picks a group from the setting and the presence of a touch screen, and Update then switches
 * between them in Auto mode as the player changes from fingers to keys or mouse. The pointer
 * functions read the same input state but do not depend on the group shown.
 */
#include "world/ControlRig.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/SettingsStore.h"

namespace qx::world {

using namespace qx::platform;

ControlRig::Mode ControlRig::SettingMode() {
    const std::string value = SettingsStore::GetString(kSettingKey, "Auto");
    if (value == "Touch") return Mode::Touch;
    if (value == "Desktop") return Mode::Desktop;
    // A value other than the two exact spellings above counts as Auto.
    return Mode::Auto;
}

void ControlRig::ShowMobile(bool show) {
    mobileShown_ = show;
    if (mobile) mobile->SetActive(show);
    if (standalone) standalone->SetActive(!show);
}

void ControlRig::Start() {
    ShowMobile(true);
    mode_ = SettingMode();
    if (mode_ == Mode::Desktop || (mode_ == Mode::Auto && !Input::current().touchScreen)) ShowMobile(false);
}

void ControlRig::Update() {
    if (mode_ != Mode::Auto) return;
    const InputState& input = Input::current();
    // Without a touch screen no finger is real (scripts tap with fingers too).
    if (!input.touchScreen) {
        if (mobileShown_) ShowMobile(false);
        return;
    }
    if (!mobileShown_) {
        for (const Touch& touch : input.touches()) {
            // The mouse can act as a finger too, so its touches are left out; otherwise a click
            // would bring the touch controls back.
            if (touch.phase == TouchPhase::Began && touch.fingerId != kMouseFingerId) {
                ShowMobile(true);
                return;
            }
        }
    } else if (input.anyKeyDown() || input.GetMouseButtonDown(0) || input.GetMouseButtonDown(1)) {
        ShowMobile(false);
    }
}

void StandaloneMobileInput::OnEnable() { Input::state().simulateTouchWithMouse = true; }

Vector2 StandaloneMobileInput::PointerPosition() {
    const InputState& input = Input::current();
    // On a 1920 by 1080 screen this gives (960, 540).
    if (input.cursorLocked) return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) * 0.5f;
    return input.mousePosition();
}

Vector2 StandaloneMobileInput::PointerDelta() {
    const InputState& input = Input::current();
    return input.cursorLocked ? Vector2(0) : input.mouseDelta();
}

}  // namespace qx::world
