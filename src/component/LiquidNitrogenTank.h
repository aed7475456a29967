#pragma once

#include "platform/scene/Object.h"
#include "world/Item.h"

namespace qx::platform {
class GameObject;
class HingeJoint;
class ParticleSystem;
}  // namespace qx::platform

namespace qx::component {

// A tank of liquid nitrogen: while its hinged lid is open it steams and its refill zone (a trigger
// tagged "LiquidNitrogenTank") fills any nitrogen container held in it.
class LiquidNitrogenTank : public world::Item {
public:
    static constexpr float kOpenAngle = 1;  // degrees

    platform::Ref<platform::HingeJoint> cover;
    platform::Ref<platform::ParticleSystem> particle;
    platform::Ref<platform::GameObject> refillRange;  // active only while the lid is open

    bool Open() const;
    void Update() override;
};

}  // namespace qx::component
