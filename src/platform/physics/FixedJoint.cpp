/*
 * Supplies the solver constraint that locks two bodies together in the joint frames it is given;
 * it adds no settings of its own.
 */
#include "platform/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {

btTypedConstraint* FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                const btTransform& frameInB) {
    return new btFixedConstraint(a, b, frameInA, frameInB);
}

}  // namespace qx::platform
