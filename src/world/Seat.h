#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "save/ISave.h"

namespace qx::platform {
class CharacterController;
class Collider;
class GameObject;
class Transform;
}  // namespace qx::platform

namespace qx::world {

// A chair: the player sits on it, and stands up again by walking off in the direction the
// movement input points. Whether someone sits on it is saved ("sit").
class Seat : public platform::Component, public save_management::ISave {
public:
    platform::Vector3 seatPos{0, 0.5f, 0};  // where the player sits, in the chair's frame
    float standDistance = 1;                // metres the player steps away when standing up
    platform::Ref<platform::GameObject> replacementCollider;  // stands in for the seated player

    bool IsSitting() const { return isSitting_; }
    // Does nothing when this seat is taken or the player sits anywhere already.
    void Sit();

    void Update() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

private:
    platform::Sequence StandUp(platform::Vector3 input);

    platform::Ref<platform::Transform> t_;  // the seated player
    platform::Ref<platform::CharacterController> controller_;
    std::vector<platform::Ref<platform::Collider>> disabled_;
    bool isSitting_ = false;
};

}  // namespace qx::world
