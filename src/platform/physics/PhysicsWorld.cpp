/*
 * Forwards the engine's fixed step and the gravity and sync calls to the WorldImpl it owns.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(*this)) {}

// Defined here because deleting WorldImpl needs its full type, which the header lacks.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }

void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->SetGravity(gravity); }

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

}  // namespace qx::platform
