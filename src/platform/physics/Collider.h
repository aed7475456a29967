#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace qx::platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class WorldImpl;
}

// A collision volume. With a Rigidbody on its object or above it the collider is part of that
// body (a body's colliders on child objects make one compound body); without one it is static,
// and moving its transform by code moves it. A trigger only reports what enters it
// (OnTriggerEnter/Stay/Exit on both sides) and never pushes.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;
    // The volume's world-space box (an estimate from the transform until the collider is in the world).
    Bounds bounds() const;
    int layer() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // The point of the volume nearest to position (position itself when it is inside). Mesh
    // colliders that are not convex answer with their bounds.
    Vector3 ClosestPoint(Vector3 position) const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() final;
    void OnDisable() final;
    void OnTransformParentChanged() final;

protected:
    Collider() = default;
    // Subclasses call this when a shape setting changes; the world rebuilds the volume before the
    // next step or query.
    void ShapeChanged();

    // The volume's centre in the object's local (unscaled) frame, and the volume itself centred
    // there, scaled by the object's world scale. CreateShape may return null (nothing to collide).
    virtual Vector3 LocalCenter() const = 0;
    virtual btCollisionShape* CreateShape(Vector3 scale) const = 0;
    virtual float Volume(Vector3 scale) const = 0;
    // The character controller is a collider of its own kind: never part of a body.
    virtual bool IsController() const { return false; }
    // Whether the volume is being built as part of a body's shape (moving volumes must be convex).
    bool partOfBody() const { return member_; }
    PhysicsWorld* world() const { return world_; }
    btCollisionObject* collisionObject() const { return object_; }
    btCollisionShape* collisionShape() const { return shape_; }

private:
    friend class detail::WorldImpl;

    PhysicsWorld* world_ = nullptr;        // while registered
    Rigidbody* body_ = nullptr;            // the body it is part of, or a trigger's carrier
    btCollisionShape* shape_ = nullptr;    // owned; built by the world
    btCollisionObject* object_ = nullptr;  // owned; a static collider, trigger or controller's own
    Vector3 builtScale_{1, 1, 1};
    Vector3 childPosition_{0, 0, 0};       // pose inside the body, when part of a compound
    Quaternion childRotation_{1, 0, 0, 0};
    std::uint32_t seenVersion_ = 0;
    std::int32_t listIndex_ = -1;          // in the world's list of stand-alone colliders
    std::int32_t childIndex_ = -1;         // in its body's compound
    std::int32_t pairCount_ = 0;           // pairs it is in (contacts and overlaps)
    std::int32_t builtLayer_ = 0;
    bool isTrigger_ = false;
    bool registered_ = false;
    bool dirty_ = false;                   // queued for the world's next rebuild
    bool member_ = false;                  // part of body_'s shape
    std::uint8_t moved_ = 0;               // a static collider moved by code: 1 before a step, 2 after it
};

}  // namespace qx::platform
