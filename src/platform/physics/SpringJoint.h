#pragma once

#include "platform/physics/Joint.h"

namespace qx::platform {

// Pulls the anchor and the connected anchor together once they are further apart than
// maxDistance (and apart once nearer than minDistance), like a spring with a damper along the
// line between them. Carrying objects by finger hangs them on one. Stable for any mass and
// stiffness: the pull is worked out implicitly over the step.
class SpringJoint : public Joint {
public:
    float spring() const { return spring_; }  // N/m
    void SetSpring(float newtonsPerMetre) { spring_ = newtonsPerMetre < 0 ? 0 : newtonsPerMetre; }
    float damper() const { return damper_; }  // N·s/m
    void SetDamper(float newtonSecondsPerMetre) { damper_ = newtonSecondsPerMetre < 0 ? 0 : newtonSecondsPerMetre; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres) { minDistance_ = metres; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres) { maxDistance_ = metres; }

protected:
    btTypedConstraint* CreateConstraint(btRigidBody&, btRigidBody&, const btTransform&, const btTransform&) override {
        return nullptr;
    }
    void BeforeStep(float dt, btRigidBody& a, btRigidBody* b, Vector3 anchorA, Vector3 anchorB) override;

private:
    float spring_ = 10;
    float damper_ = 0.2f;
    float minDistance_ = 0;
    float maxDistance_ = 0;
};

}  // namespace qx::platform
