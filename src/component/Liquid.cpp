/*
 * Turns the container's movement between frames into two tilt values for the surface material.
 * Each Update fades the gathered wobble, measures the pose against the one stored last frame
 * (Start stores the first), and swings the wobble by a damped sine. New movement is added after
 * the swing is computed, so it shows one frame later.
 */
#include "component/Liquid.h"

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::component {

using namespace qx::platform;

void Liquid::Start() {
    if (!rend) rend = GetComponent<Renderer>();
    if (rend) mat_ = rend->material();
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
    Write();
}

void Liquid::Update() {
    const float dt = updateMode == UpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime();
    // With time stopped there is nothing to divide by, and the stored pose stays, so movement made
    // meanwhile counts in the next running frame.
    if (dt <= 0) return;
    time_ += dt;
    // Capped at 1, so a long frame empties the wobble instead of overshooting to the other side.
    const float fade = std::min(1.0f, dt * Recovery);
    addX_ += (0 - addX_) * fade;
    addZ_ += (0 - addZ_) * fade;

    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    const Vector3 velocity = (lastPosition_ - position) / dt;
    // The turn since the last frame as an axis times its angle, per second (radians).
    Quaternion turn = glm::normalize(rotation * glm::inverse(lastRotation_));
    // q and -q are the same turn; a positive w picks the shorter way, at most 180 degrees.
    if (turn.w < 0) turn = -turn;
    const float angle = 2 * std::acos(std::min(1.0f, turn.w));
    const float s = std::sqrt(std::max(0.0f, 1 - turn.w * turn.w));
    const Vector3 spin = s > 1e-6f ? Vector3(turn.x, turn.y, turn.z) / s * (angle / dt) : Vector3(0);
    lastPosition_ = position;
    lastRotation_ = rotation;

    // The swing follows a sine of WobbleSpeedMove cycles a second, reached faster while moving.
    const float damping = Mathf::Clamp(glm::length(velocity) + glm::length(spin), Thickness, 10.0f);
    const float pulse = 2 * Mathf::PI * WobbleSpeedMove;
    sine_ += (std::sin(pulse * time_) - sine_) * std::min(1.0f, dt * damping);
    wobbleX_ = addX_ * sine_;
    wobbleZ_ = addZ_ * sine_;

    // With MaxWobble 0.03, a velocity.x of 0.5 adds 0.015, half the limit, in each frame it lasts.
    addX_ = Mathf::Clamp(addX_ + (velocity.x + velocity.y * 0.2f + spin.z + spin.y) * MaxWobble, -MaxWobble, MaxWobble);
    addZ_ = Mathf::Clamp(addZ_ + (velocity.z + velocity.y * 0.2f + spin.x + spin.y) * MaxWobble, -MaxWobble, MaxWobble);
    Write();
}

void Liquid::Write() {
    if (!mat_) return;
    mat_->SetFloat("_WobbleX", wobbleX_);
    mat_->SetFloat("_WobbleZ", wobbleZ_);
    mat_->SetFloat("_FillAmount", fillAmount);
}

}  // namespace qx::component
