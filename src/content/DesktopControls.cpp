/*
 * Each frame reads the held keys and the mouse and passes them on as virtual axes and a virtual
 * button, in three separate steps for walking, running and looking. Each step keeps its last state
 * in a flag, which is how it notices a release.
 */
#include "content/DesktopControls.h"

#include "platform/input/Input.h"
#include "world/InputManager.h"

namespace qx::content {

using namespace qx::platform;
using world::InputManager;

void DesktopControls::Update() {
    // Opposite keys cancel out: D with A gives 1 - 1 = 0. D with Right still gives 1, not 2.
    const float x = (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::Right) ? 1.0f : 0.0f) -
                    (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::Left) ? 1.0f : 0.0f);
    const float y = (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::Up) ? 1.0f : 0.0f) -
                    (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::Down) ? 1.0f : 0.0f);
    if (x != 0 || y != 0 || walking_) {
        InputManager::UpdateAxis("Horizontal", x);
        InputManager::UpdateAxis("Vertical", y);
        walking_ = x != 0 || y != 0;
    }

    const bool run = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (run != running_) {
        if (run) InputManager::SetButtonDown("Run");
        else InputManager::SetButtonUp("Run");
        running_ = run;
    }

    const Vector2 mouse = Input::mousePosition();
    const bool look = Input::mousePresent() && Input::GetMouseButton(1);
    if (look) {
        // The first frame of a drag only notes where the pointer is.
        const Vector2 delta = looking_ ? mouse - lastMouse_ : Vector2(0);
        // A move of 10 pixels in one frame at the default lookSpeed gives 10 * 0.15 = 1.5.
        InputManager::UpdateAxis("Mouse X", delta.x * lookSpeed);
        InputManager::UpdateAxis("Mouse Y", delta.y * lookSpeed);
    } else if (looking_) {
        InputManager::UpdateAxis("Mouse X", 0);
        InputManager::UpdateAxis("Mouse Y", 0);
    }
    looking_ = look;
    lastMouse_ = mouse;
}

}  // namespace qx::content
