/*
 * Keeps an angular speed that rises or falls each frame with the part's power, and turns the
 * object by it.
 */
#include "component/FanSpin.h"

#include "component/Hardware.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::component {

using namespace qx::platform;

void FanSpin::Awake() {
    if (auto* part = GetComponentInParent<Hardware>()) {
        // The event reports changes only, so the present state has to be read once.
        running = part->Power();
        power_ = part->PowerChanged.Subscribe([this](bool on) { UpdatePower(on); });
    }
}

void FanSpin::SetBlur(bool blur) {
    if (blur == isBlur) return;
    isBlur = blur;
    if (fan) fan->SetSharedMaterial(blur ? blurMaterial : normalMaterial);
}

void FanSpin::Update() {
    const float dt = Time::deltaTime();
    if (running) {
        if (velocity_ < maxSpeed) velocity_ += dt * speed;
    } else if (velocity_ > 0) {
        velocity_ -= dt * damping;
    } else {
        velocity_ = 0;
        SetBlur(false);
        return;
    }
    // With the default values, blur starts about 0.75 s after power-on and ends about 2 s after
    // power-off.
    SetBlur(velocity_ > kBlurSpeed);
    // The last slowing step can leave the speed below zero, which must not turn the fan backwards.
    if (velocity_ > 0) transform().Rotate(Vector3(0, velocity_ * dt, 0), Space::Self);
}

}  // namespace qx::component
