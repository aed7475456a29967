#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btRigidBody;

namespace qx::platform {

class Collider;
class Joint;
class PhysicsWorld;
namespace detail {
class WorldImpl;
}

enum class ForceMode : std::uint8_t {
    Force,           // newtons, over the next step
    Acceleration,    // m/s², over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Axes a body may not move or turn along (world axes). The values are the ones saved games hold.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 126);
}
constexpr bool Any(RigidbodyConstraints c) { return static_cast<std::uint8_t>(c) != 0; }

// A simulated body. Its colliders are the colliders on its object and on children that have no
// body of their own. The body follows its transform when code moves the transform, and the
// transform follows the body after every physics step. A kinematic body is moved only by code
// (MovePosition gives it a velocity that pushes what it meets); gravity and forces leave it alone.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kg
    void SetMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Linear and angular drag: the velocity shrinks by the factor 1 / (1 + drag × step) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;  // m/s, of the centre of mass
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 radiansPerSecond);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The pose of the body's object. Setting it moves the body at once, without a velocity.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Moves the body to this pose during the next step: a kinematic body sweeps there with the
    // velocity that takes it, pushing what is in the way; a dynamic one is put there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` that fades to nothing at `explosionRadius` (0: no fading),
    // aimed as if the explosion were `upwardsModifier` metres lower, so things are thrown upwards.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // In the object's local space; worked out from the colliders until it is set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;
    void OnTransformParentChanged() final;

private:
    friend class detail::WorldImpl;

    void MarkDirty();
    void ApplyMotionSettings();

    PhysicsWorld* world_ = nullptr;     // while registered
    btRigidBody* body_ = nullptr;       // owned, lives as long as the component
    btCollisionShape* ownShape_ = nullptr;  // owned compound or empty shape; null when one collider's shape serves
    std::vector<Collider*> colliders_;  // the body's volumes, in compound order
    std::vector<Joint*> joints_;        // joints that hold this body, either end
    Vector3 comLocal_{0, 0, 0};         // set by SetCenterOfMass, or worked out
    Vector3 comOffset_{0, 0, 0};        // from the object's origin to the centre of mass, scaled, body axes
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
    Vector3 preVelocity_{0, 0, 0};      // before the current step, for contacts' relative velocities
    Vector3 preAngularVelocity_{0, 0, 0};
    Vector3 prePosition_{0, 0, 0};      // centre of mass before the step, for frozen axes
    Quaternion preRotation_{1, 0, 0, 0};
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float dampingStep_ = 0;             // the step length the damping was worked out for
    std::uint32_t seenVersion_ = 0;
    std::uint32_t layerBits_ = 0;       // the layers of its colliders
    std::int32_t listIndex_ = -1;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool comSet_ = false;
    bool registered_ = false;
    bool dirty_ = false;
    bool inWorld_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool wasActive_ = false;
};

}  // namespace qx::platform
