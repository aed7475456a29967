#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Material;
class ParticleSystem;
class Transform;
}  // namespace qx::platform

namespace qx::vr {

// The fuel sink: whatever body falls into its trigger lights the fire, the first two deliveries
// speed its wheel up and the third opens the way (VirtualWorld::EnoughFuel). What was thrown in
// glows red.
class Furnace : public platform::Component {
public:
    platform::Ref<platform::ParticleSystem> fire;
    platform::Ref<platform::Transform> wheel;
    int fuel = 0;
    platform::Vector3 direction{0, 0, 0};  // degrees the wheel turns each frame

    void Deliver(platform::GameObject& body);

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Sequence Glow(std::shared_ptr<platform::Material> material);
};

}  // namespace qx::vr
