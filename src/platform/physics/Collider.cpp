/*
 * Connects a collider to the physics world and answers geometric questions about that one volume.
 * Enabling registers it, and changes of parent, trigger state or shape are passed to the world it
 * is registered with. The queries use the built shape when there is one and otherwise create a
 * temporary one from the current scale, so they also work before registration. The small accessors
 * at the end resolve a hit or contact to its object, body and transform.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Hits.h"
#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;

// Both pointers are owned here and may be null when nothing was built.
Collider::~Collider() {
    delete object_;
    delete shape_;
}

void Collider::OnEnable() { PhysicsWorld::Of(engine()).impl().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(*this);
}

// A new parent can put the collider under another body or give it another world scale.
void Collider::OnTransformParentChanged() {
    if (world_) world_->impl().ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->impl().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // A controller ignores the setting and stays solid; an unchanged value avoids a needless
    // rebuild.
    if (trigger == isTrigger_ || IsController()) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Walks from the collider's own object up to the root, so the nearest active and enabled body wins
// and a disabled one is passed over. A controller answers null even below an object that has a
// body.
Rigidbody* Collider::attachedRigidbody() const {
    if (IsController()) return nullptr;
    for (GameObject* go = &gameObject(); go; go = go->parent()) {
        for (const auto& component : go->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

int Collider::layer() const { return gameObject().layer(); }

const std::string& Collider::tag() const { return gameObject().tag(); }

bool Collider::CompareTag(const std::string& tag) const { return gameObject().CompareTag(tag); }

Bounds Collider::bounds() const {
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = shape_;
    if (!shape) {
        // A controller's capsule ignores the object's scale, so it is built with scale 1. The
        // unique_ptr frees this shape on return, while shape_ stays with the collider.
        temporary.reset(CreateShape(IsController() ? Vector3(1) : transform().lossyScale()));
        shape = temporary.get();
    }
    // Without a shape the answer is a box of zero size at the object's position.
    if (!shape) return Bounds(transform().position(), Vector3(0));
    btVector3 lo, hi;
    shape->getAabb(detail::WorldImpl::ShapePose(*this), lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = shape_;
    if (!shape) {
        temporary.reset(CreateShape(IsController() ? Vector3(1) : transform().lossyScale()));
        shape = temporary.get();
    }
    if (!shape) return transform().position();
    // The convex cast further down is valid only because other shapes leave here.
    if (!shape->isConvex()) {
        Bounds b = bounds();
        return glm::clamp(position, b.min(), b.max());
    }
    const btTransform pose = detail::WorldImpl::ShapePose(*this);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Exact, corners included (the solver's box rounds them by its margin).
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btVector3 local = pose.invXform(ToBt(position));
        // Clamps each coordinate to the box in its own frame: with half extents of 1, local (3, 0,
        // 0.5) becomes (1, 0, 0.5). A point inside passes through unchanged.
        local.setMax(-half);
        local.setMin(half);
        return ToVec(pose(local));
    }
    btGjkEpaSolver2::sResults results;
    const btScalar distance =
        btGjkEpaSolver2::SignedDistance(ToBt(position), 0, static_cast<const btConvexShape*>(shape), pose, results);
    // An overlap, or a solver result other than separated, gives the position itself back.
    if (distance <= 0 || results.status != btGjkEpaSolver2::sResults::Separated) return position;
    return ToVec(results.witnesses[0]);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = shape_;
    if (!shape) {
        temporary.reset(CreateShape(IsController() ? Vector3(1) : transform().lossyScale()));
        shape = temporary.get();
    }
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!shape || !(maxDistance > 0)) return false;
    // The cap keeps the end point finite when the caller passes infinity.
    const float length = std::min(maxDistance, 1e5f);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    // A throwaway object on the stack carries the shape, so the test needs no registration and
    // touches no other collider.
    btCollisionObject probe;
    const btTransform pose = detail::WorldImpl::ShapePose(*this);
    probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
    probe.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &probe, shape, pose, result);
    if (!result.hasHit()) return false;
    // Written only after a hit, so a miss leaves the caller's value alone.
    hit = RaycastHit();
    hit.collider = const_cast<Collider*>(this);
    hit.point = ToVec(result.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec(result.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the capped length: 0.25 of a 40 m ray is 10 m.
    hit.distance = result.m_closestHitFraction * length;
    detail::FillMeshHit(hit, ray, -1);
    return true;
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }

Transform& Collision::transform() const { return rigidbody ? rigidbody->transform() : collider->transform(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Prefers the body's transform, whereas gameObject() stays with the collider's own object; the two
// differ when the collider sits on a child of the body.
Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace qx::platform
