/*
 * Turns the hinge's axis, limits and motor, kept in degrees, into a Bullet hinge working in
 * radians. The setters store their value first and then update a live constraint in place, while a
 * new axis asks for the joint to be captured again. Angle and velocity are read back from the
 * constraint and are 0 while there is none.
 */
#include "platform/physics/HingeJoint.h"

#include <algorithm>

#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/Time.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;

namespace {
// Bullet's angle runs the same way as this body's turn about the axis.
constexpr float kSign = 1.0f;
}  // namespace

void HingeJoint::SetAxis(Vector3 local) {
    // A vector this short has no usable direction, so the old axis stays.
    if (glm::length(local) < 1e-6f) return;
    axis_ = glm::normalize(local);
    SettingsChanged(true);
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetMotor(JointMotor motor) {
    motor_ = motor;
    ApplyLimitsAndMotor();
}

Quaternion HingeJoint::FrameRotation() const {
    // The turn that takes +Z (the axis of Bullet's hinge frame) to the hinge axis.
    const Vector3 z(0, 0, 1);
    const float d = glm::dot(z, axis_);
    // With the axis along -Z the general formula would normalise a quaternion near zero, so a half
    // turn about X is used instead.
    if (d < -0.99999f) return Quaternion(0, 1, 0, 0);
    // Normalising (1 + cos, cross) gives the shortest turn between two unit vectors. For axis (1,
    // 0, 0) it is (1, 0, 1, 0) before normalising, a quarter turn about Y that takes +Z to +X.
    return glm::normalize(Quaternion(1.0f + d, glm::cross(z, axis_)));
}

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                const btTransform& frameInB) {
    auto* hinge = new btHingeConstraint(a, b, frameInA, frameInB, false);
    // Settings made before the constraint existed were only stored, so they take effect here.
    ApplyTo(*hinge);
    return hinge;
}

void HingeJoint::ApplyTo(btHingeConstraint& hinge) const {
    if (useLimits_) {
        // Sorted, so limits given in reverse order still form a range instead of freeing the
        // hinge.
        const float lo = std::min(limits_.min, limits_.max), hi = std::max(limits_.min, limits_.max);
        // In Bullet's sense of the angle.
        float a = kSign * lo * Mathf::Deg2Rad, b = kSign * hi * Mathf::Deg2Rad;
        hinge.setLimit(std::min(a, b), std::max(a, b));
    } else {
        hinge.setLimit(1, -1);  // a lower limit above the upper one frees the hinge
    }
    const float dt = Time::fixedDeltaTime();
    // Bullet takes the motor's strength as an impulse per step, hence torque times step: 10 N·m at
    // 0.02 s is 0.2.
    hinge.enableAngularMotor(useMotor_, kSign * motor_.targetVelocity * Mathf::Deg2Rad, std::max(motor_.force, 0.0f) * dt);
}

void HingeJoint::ApplyLimitsAndMotor() const {
    if (auto* hinge = static_cast<btHingeConstraint*>(constraint())) {
        ApplyTo(*hinge);
        // A sleeping body would not react to the new limit or motor until something else woke it.
        hinge->getRigidBodyA().activate(true);
    }
}

float HingeJoint::angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    if (!hinge) return 0;
    return kSign * hinge->getHingeAngle() * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    if (!hinge) return 0;
    // Column 2 is the frame's Z axis, the hinge axis, turned here into world space.
    const btVector3 axis = hinge->getRigidBodyA().getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    const btVector3 spin = hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity();
    return spin.dot(axis) * Mathf::Rad2Deg;
}

}  // namespace qx::platform
