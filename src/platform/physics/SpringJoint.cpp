#include "platform/physics/SpringJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;

void SpringJoint::BeforeStep(float dt, btRigidBody& a, btRigidBody* b, Vector3 anchorA, Vector3 anchorB) {
    const Vector3 apart = anchorA - anchorB;
    const float length = glm::length(apart);
    float stretch = 0;
    if (length > maxDistance_) stretch = length - maxDistance_;
    else if (length < minDistance_) stretch = length - minDistance_;
    if (stretch == 0 || length < 1e-6f || !(dt > 0)) {
        ReportForce(Vector3(0));
        return;
    }
    const btVector3 n = ToBt(apart / length);
    const btVector3 armA = ToBt(anchorA) - a.getCenterOfMassPosition();
    const btVector3 armB = b ? ToBt(anchorB) - b->getCenterOfMassPosition() : btVector3(0, 0, 0);
    btVector3 relative = a.getVelocityInLocalPoint(armA);
    if (b) relative -= b->getVelocityInLocalPoint(armB);
    const float speed = relative.dot(n);

    // How hard the two ends are to move apart along the line (the inverse of their effective mass).
    auto give = [&](const btRigidBody& body, const btVector3& arm) {
        const btVector3 turn = arm.cross(n);
        return body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
    };
    const float inverseMass = give(a, armA) + (b ? give(*b, armB) : 0.0f);
    if (!(inverseMass > 0)) {
        ReportForce(Vector3(0));
        return;
    }
    const float mass = 1.0f / inverseMass;

    // What the step does by itself along the line: the two ends' gravity, and the moving end's
    // drag (Bullet damps before it adds gravity).
    auto gravityOf = [](const btRigidBody& body) { return body.getInvMass() > 0 ? body.getGravity() : btVector3(0, 0, 0); };
    auto keptBy = [dt](const btRigidBody& body) {
        return body.getInvMass() > 0 ? std::pow(1.0f - body.getLinearDamping(), dt) : 1.0f;
    };
    const float pull = (gravityOf(a) - (b ? gravityOf(*b) : btVector3(0, 0, 0))).dot(n);
    const float kept = std::max(b && b->getInvMass() > 0 ? keptBy(*b) : keptBy(a), 1e-3f);

    // Backward Euler over the step: the stretch and speed at its end set the force, so that no
    // stiffness or damping can overshoot, and a hanging body rests exactly m g / spring below.
    const float endSpeed = (kept * speed + pull * dt - spring_ * stretch * dt / mass) /
                           (1.0f + (damper_ * dt + spring_ * dt * dt) / mass);
    const float impulse = mass * ((endSpeed - pull * dt) / kept - speed);
    a.applyImpulse(n * impulse, armA);
    if (b) b->applyImpulse(-n * impulse, armB);
    if (std::fabs(impulse) > 1e-7f) {
        a.activate();
        if (b) b->activate();
    }
    ReportForce(ToVec(n) * (impulse / dt));
}

}  // namespace qx::platform
