/*
 * Turns one finger's position on the pad into two input axes. A press claims the finger, its drags
 * pass through Follow to become a vector no longer than 1, and Write moves the knob and publishes
 * the axes. Release or disabling writes zero, so neither axis stays deflected.
 */
#include "world/Joystick.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "world/InputManager.h"

namespace qx::world {

using namespace qx::platform;

void Joystick::OnPointerDown(PointerEventData& data) {
    if (held_) return;
    held_ = true;
    finger_ = data.pointerId;
    Follow(data);
}

// The knob follows from the first pixel, not after the usual drag threshold.
void Joystick::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& data) {
    if (held_ && data.pointerId == finger_) Follow(data);
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (!held_ || data.pointerId != finger_) return;
    held_ = false;
    Write(Vector2(0));
}

void Joystick::OnDisable() {
    if (!held_ && value_ == Vector2(0)) return;
    held_ = false;
    Write(Vector2(0));
}

void Joystick::Follow(const PointerEventData& data) {
    RectTransform* rt = RectTransform::Of(gameObject());
    Vector2 local;
    if (!rt || !data.LocalPoint(*rt, local)) return;
    const Vector2 centre = rt->rect().center();
    // With range 60, a point 30 units right of the centre gives 0.5; a range of zero or less
    // divides by 1 instead.
    Vector2 v = (local - centre) / (range > 0 ? range : 1.0f);
    const float length = glm::length(v);
    if (length > 1) v /= length;
    Write(v);
}

void Joystick::Write(Vector2 v) {
    if (handle) handle->SetAnchoredPosition(v * range);
    // The knob is already placed, so it still shows small offsets that the axes read as 0.
    if (glm::length(v) < deadZone) v = Vector2(0);
    value_ = v;
    InputManager::UpdateAxis(horizontalAxisName, v.x);
    InputManager::UpdateAxis(verticalAxisName, v.y);
}

}  // namespace qx::world
