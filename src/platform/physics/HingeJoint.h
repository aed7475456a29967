#pragma once

#include "platform/physics/Joint.h"

class btHingeConstraint;

namespace qx::platform {

struct JointLimits {
    float min = 0;  // degrees, -180 to 0
    float max = 0;  // degrees, 0 to 180
};

struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;           // the most torque it may use, N·m
};

// Lets the body turn only about an axis through the anchor; lids and doors hang on hinges.
class HingeJoint : public Joint {
public:
    // In the object's local space.
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 local);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor motor() const { return motor_; }
    void SetMotor(JointMotor motor);

    // Degrees turned about the axis since the hinge took hold, -180 to 180; 0 before that.
    float angle() const;
    // Degrees per second about the axis.
    float velocity() const;

protected:
    Quaternion FrameRotation() const override;
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                        const btTransform& frameInB) override;

private:
    void ApplyLimitsAndMotor() const;
    void ApplyTo(btHingeConstraint& hinge) const;

    Vector3 axis_{1, 0, 0};
    JointLimits limits_;
    JointMotor motor_;
    bool useLimits_ = false;
    bool useMotor_ = false;
};

}  // namespace qx::platform
