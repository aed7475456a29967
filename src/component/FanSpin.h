#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

// A fan blade that spins up while its part is powered and runs down after; fast, it shows a
// blurred material.
class FanSpin : public platform::Component {
public:
    static constexpr float kBlurSpeed = 300;  // degrees per second

    float speed = 400;     // spin-up, degrees per second squared
    float maxSpeed = 400;  // degrees per second
    float damping = 50;    // spin-down, degrees per second squared
    std::shared_ptr<platform::Material> normalMaterial, blurMaterial;
    platform::Ref<platform::Renderer> fan;
    bool isBlur = false;
    bool running = false;

    float MaxSpeed() const { return maxSpeed; }
    float Velocity() const { return velocity_; }
    void SetVelocity(float degreesPerSecond) { velocity_ = degreesPerSecond; }

    void UpdatePower(bool on) { running = on; }

    void Awake() override;
    void Update() override;

private:
    void SetBlur(bool blur);
    platform::Subscription power_;
    float velocity_ = 0;
};

}  // namespace qx::component
