#pragma once

#include "platform/physics/Joint.h"

namespace qx::platform {

// Keeps the two bodies' relative pose as it was when the joint took hold. Slots hold parts with it.
class FixedJoint : public Joint {
protected:
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                        const btTransform& frameInB) override;
};

}  // namespace qx::platform
