#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "save/ChildItem.h"
#include "ui/IReceiverDown.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Collider;
class Material;
class Rigidbody;
class Transform;
}  // namespace qx::platform

namespace qx::world {

// The lift: a body that rides between two end points, speeding up and braking so that it
// arrives with its speed near zero, and carries the player standing on it. Its position and the
// direction of its next trip are saved under "elv".
class Platform : public save_management::SceneObject {
public:
    static constexpr const char* kKey = "elv";

    platform::Vector3 pointA{0, 0, 0};  // world positions of the two ends
    platform::Vector3 pointB{0, 0, 0};
    float acceleration = 10;            // m/s²
    std::shared_ptr<platform::AudioClip> elevatorStartSound;
    std::shared_ptr<platform::AudioClip> elevatorMovingSound;
    std::shared_ptr<platform::AudioClip> elevatorStopSound;
    std::shared_ptr<platform::Material> buttonMaterial;  // the call buttons', lit while moving
    bool goA = false;                   // the next trip goes to pointA
    platform::Ref<platform::AudioSource> source;
    platform::Ref<platform::Rigidbody> rb;

    bool moving() const { return moving_; }
    float speed() const { return speed_; }
    platform::Transform* rider() const { return player_.get(); }

    // The call button: starts a trip, or stops a moving lift where it is.
    void Move();
    void Stop();
    void PlayerTriggerEnter(platform::Collider& other);
    void PlayerTriggerExit(platform::Collider& other);

    void Awake() override;
    void OnDestroy() override;
    void ToData(nlohmann::ordered_json& scene) override;
    // An absent key leaves the lift where the room puts it.
    void FromData(const nlohmann::ordered_json& scene) override;

private:
    platform::Sequence MoveTo(platform::Vector3 target);
    void LightButton(bool lit);

    platform::Ref<platform::Transform> player_;
    platform::SequenceHandle movement_;
    bool moving_ = false;
    float speed_ = 0;
};

// A call button of the lift (tapped in the room).
class LiftButton : public platform::Component, public ui::IReceiverDown {
public:
    platform::Ref<Platform> platform;
    void Hit() override;
};

// The volume above the lift's floor: tells the lift when the player steps on and off.
class LiftTrigger : public platform::Component {
public:
    platform::Ref<Platform> platform;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace qx::world
