#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace qx::platform {

namespace detail {
class WorldImpl;
}

// The rigid-body world of one engine, made on first use by any physics component or query
// (engine.GetOrAddModule<PhysicsWorld>()). Each fixed step, in order:
//  1. bodies and colliders take up what changed: new, removed or reshaped colliders, transforms
//     moved by code, MovePosition targets, springs;
//  2. one solver step of the fixed step's length;
//  3. bodies that moved write their pose to their transforms;
//  4. trigger, then collision, then joint-break notices gathered during the step are sent.
// Notices go to every component of the collider's object and, when the collider sits on a child
// of its body, to every component of the body's object too; objects that are not active hear
// nothing. A collider taken out (disabled, deactivated, destroyed) ends its contacts and overlaps
// at once: the other side hears OnCollisionExit / OnTriggerExit, and so does its own side while
// its object stays active.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    void SyncTransforms();

    detail::WorldImpl& impl() { return *impl_; }

    static PhysicsWorld& Of(Engine& engine) { return engine.GetOrAddModule<PhysicsWorld>(); }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace qx::platform
