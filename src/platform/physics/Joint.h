#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace qx::platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class WorldImpl;
}

// Holds the Rigidbody on its own object to a connected body, or to the world when there is none.
// The joint takes hold of the poses the two have when it first acts (before the next physics
// step). A joint whose force or torque goes past its break limit breaks: every component of the
// object hears OnJointBreak(force) once, after the step, and the joint is destroyed. A joint whose
// connected body goes away stops acting; it never falls back to holding on to the world.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);

    // In the object's local space.
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 local);
    // In the connected body's local space (world space without one). While autoConfigure is on
    // it is worked out when the joint takes hold, to meet the anchor where it is.
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector3 point);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    // Newtons and newton-metres; infinity (the default) never breaks.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons) { breakForce_ = newtons; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres) { breakTorque_ = newtonMetres; }
    // Whether the two bodies still collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // What the joint did to its own body during the last step.
    Vector3 currentForce() const { return currentForce_; }
    Vector3 currentTorque() const { return currentTorque_; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Joint() = default;
    // Subclasses call this when a setting that the built joint depends on changes.
    void SettingsChanged(bool recapture);

    // The joint's frame in the object's frame: where the anchor is and, for a hinge, which way the
    // axis points (its Z axis).
    virtual Quaternion FrameRotation() const { return Quaternion(1, 0, 0, 0); }
    // The solver constraint between a (this object's body) and b (the connected body, or the fixed
    // world body), given the joint frame in each body's frame. Null for joints that act by
    // themselves before each step (springs).
    virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                const btTransform& frameInB) = 0;
    // Called before every step while the joint acts, with the anchors in world space.
    virtual void BeforeStep(float /*dt*/, btRigidBody& /*a*/, btRigidBody* /*b*/, Vector3 /*anchorA*/, Vector3 /*anchorB*/) {}
    btTypedConstraint* constraint() const { return constraint_; }
    // The joint's own measure of its force, for joints that act by themselves.
    void ReportForce(Vector3 force) { currentForce_ = force; }

private:
    friend class detail::WorldImpl;

    PhysicsWorld* world_ = nullptr;
    Ref<Rigidbody> connectedBody_;
    Rigidbody* body_ = nullptr;           // the ends it was built between
    Rigidbody* builtConnected_ = nullptr;
    btTypedConstraint* constraint_ = nullptr;  // owned
    btJointFeedback* feedback_ = nullptr;      // owned
    Vector3 anchor_{0, 0, 0};
    Vector3 connectedAnchor_{0, 0, 0};
    // The joint frame in the connected body's frame (or the world), fixed when it takes hold.
    Vector3 heldPosition_{0, 0, 0};
    Quaternion heldRotation_{1, 0, 0, 0};
    Vector3 currentForce_{0, 0, 0};
    Vector3 currentTorque_{0, 0, 0};
    float breakForce_ = INFINITY;
    float breakTorque_ = INFINITY;
    std::int32_t listIndex_ = -1;
    bool connectedSet_ = false;  // a body was named (a joint to the world has none)
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool held_ = false;
    bool registered_ = false;
    bool dirty_ = false;
    bool broken_ = false;
};

}  // namespace qx::platform
