/*
 * Turns the movement of one finger into two input axes. OnPointerDown() picks the finger, Update()
 * writes its movement scaled by sensitivity, and OnPointerUp() for that same finger sets both axes
 * back to zero.
 */
#include "world/TouchPad.h"

#include "platform/input/Input.h"
#include "world/InputManager.h"

namespace qx::world {

using namespace qx::platform;

void TouchPad::OnPointerDown(PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    // With firstTouch off a later finger takes over, and the release of the earlier one is then
    // ignored because its id no longer matches.
    if (firstTouch && dragging) return;
    dragging = true;
    id = data.pointerId;
}

void TouchPad::Update() {
    if (!dragging) return;
    // A finger the frame does not know (yet) leaves the axes as they are.
    const Touch* touch = Input::current().FindTouch(id);
    if (!touch) return;
    InputManager::UpdateAxis(horizontalAxisName, touch->deltaPosition.x * sensitivity);
    InputManager::UpdateAxis(verticalAxisName, touch->deltaPosition.y * sensitivity);
}

void TouchPad::OnPointerUp(PointerEventData& data) {
    if (!dragging || data.pointerId != id) return;
    dragging = false;
    // Update() stops writing once dragging is off, so the last movement has to be cleared here.
    InputManager::UpdateAxis(horizontalAxisName, 0);
    InputManager::UpdateAxis(verticalAxisName, 0);
}

void TouchPad::OnDisable() {
    dragging = false;
    InputManager::UnregisterAxis(horizontalAxisName);
    InputManager::UnregisterAxis(verticalAxisName);
}

}  // namespace qx::world
