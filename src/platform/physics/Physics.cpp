/*
 * Answers ray, sphere sweep and overlap queries against the current engine's Bullet world, and
 * passes settings on to it. A query checks its arguments, lets the world take up pending changes,
 * then hands Bullet a callback that collects results. Filtering runs twice: ObjectMayPass rejects
 * whole collision objects before the costly test, and Accept checks the single collider that was
 * hit. Ray and sweep hits end in FillMeshHit, which works out the mesh triangle and texture
 * coordinate.
 */
#include "platform/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/detail/Hits.h"
#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;
using detail::WorldImpl;

namespace {

// Rays longer than this are cut: Bullet's single precision has nothing useful to say beyond it.
constexpr float kLongest = 1e5f;

// Looked up on each call, so a query follows whichever engine is current at that moment.
WorldImpl& World() { return PhysicsWorld::Of(Engine::Current()).impl(); }

// The second user index is read as a set of layer bits: an object carrying 9 (layers 0 and 3)
// passes a mask of 8 but not one of 4.
bool ObjectMayPass(const btCollisionObject* object, std::uint32_t mask, bool triggers) {
    const int kind = object->getUserIndex();
    if (kind == detail::kNoKind) return false;
    if (kind == detail::kTriggerObject && !triggers) return false;
    return (static_cast<std::uint32_t>(object->getUserIndex2()) & mask) != 0;
}

// The part number picks a collider only on a body. On other objects it can be a triangle number,
// and triangle 57 of a static mesh must not be taken for a 57th part, so -1 is passed instead.
Collider* PartOf(const btCollisionObject* object, int part) {
    return WorldImpl::ColliderOf(object, object->getUserIndex() == detail::kBodyObject ? part : -1);
}

// Needed even after ObjectMayPass, which judges the object as a whole: the collider actually hit
// may have another layer or be a trigger.
bool Accept(const Collider* c, std::uint32_t mask, bool triggers) {
    return c && LayerMask(mask).Contains(c->layer()) && (triggers || !c->isTrigger());
}

// Hits of one ray: the nearest, or all of them.
struct RayHits final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit> hits;

    RayHits(std::uint32_t m, bool t, bool a, btVector3 f, btVector3 e, float l)
        : mask(m), triggers(t), all(a), from(f), to(e), length(l) {}

    // Does not call the base version, so Bullet's own filter groups play no part in queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PartOf(r.m_collisionObject, part);
        // Returning the unchanged fraction makes Bullet carry on as if nothing was hit, so a
        // rejected collider does not hide those behind it.
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.point = ToVec(from.lerp(to, r.m_hitFraction));
        // Bullet reports some normals in the object's frame; those are turned into world axes
        // here.
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = ToVec(normal.safeNormalize());
        // The fraction runs from 0 to 1 over the ray, so 0.25 of a 40 m ray is 10 m.
        hit.distance = r.m_hitFraction * length;
        // The triangle Bullet names is the mesh's own only on exact (static) triangle shapes.
        hit.triangleIndex = r.m_collisionObject->getUserIndex() == detail::kBodyObject ? -1 : part;
        // Leaving the fraction alone keeps the full ray open to further hits. In nearest mode the
        // fraction shrinks below, and Bullet skips what lies beyond it.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }
};

bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask, QueryTriggerInteraction q, bool all,
             std::vector<RaycastHit>& out) {
    out.clear();
    // Written as a negation so that a NaN distance is refused too. A direction of almost no length
    // has nowhere to point.
    if (!(maxDistance > 0) || glm::length(direction) < 1e-12f) return false;
    WorldImpl& world = World();
    // Must come before the ray test, or colliders and transforms changed since the last step would
    // be tested in their old state.
    world.PrepareQueries();
    const Ray ray(origin, direction);
    const float length = std::min(maxDistance, kLongest);
    const btVector3 from = ToBt(origin), to = ToBt(ray.GetPoint(length));
    RayHits hits(mask, world.QueryTriggers(q), all, from, to, length);
    // The default convex cast misses a shape when the ray starts within its collision margin
    // (a probe resting on a surface); the GJK cast does not.
    hits.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.world().rayTest(from, to, hits);
    // Bullet visits objects in its own order, not by distance, so a list of all hits needs
    // sorting.
    std::sort(hits.hits.begin(), hits.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // Done after the test, so the triangle search, which may scan a whole mesh, runs for kept hits
    // and not for candidates replaced along the way.
    for (RaycastHit& hit : hits.hits) detail::FillMeshHit(hit, ray, hit.triangleIndex);
    out = std::move(hits.hits);
    return !out.empty();
}

// Keeps the nearest accepted contact of a swept shape. The distance stays unset here, because the
// callback knows the fraction but not the length of the sweep.
struct SweepHit final : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    bool triggers;
    btVector3 direction;
    RaycastHit best;
    bool found = false;

    SweepHit(std::uint32_t m, bool t, btVector3 d) : mask(m), triggers(t), direction(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PartOf(r.m_hitCollisionObject, part);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving along (1,0,0), a surface with normal (-1,0,0) is being approached and counts,
        // while (1,0,0) is being left. A product of 0, sliding along a surface, still counts.
        if (normal.dot(direction) > 0) return m_closestHitFraction;  // already touching and moving away
        // The fraction starts at 1, so without the found test a first contact at the very end of
        // the sweep would be lost. Later ties do not replace the first.
        if (r.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        best = RaycastHit();
        best.collider = c;
        // Despite its name, Bullet gives this point in world space for a convex sweep, so it needs
        // no transform.
        best.point = ToVec(r.m_hitPointLocal);
        best.normal = ToVec(normal.safeNormalize());
        best.triangleIndex = r.m_hitCollisionObject->getUserIndex() == detail::kBodyObject ? -1 : part;
        return r.m_hitFraction;
    }
};

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // On a miss the caller's hit is left untouched.
    if (!CastRay(origin, direction, maxDistance, layerMask, q, false, hits)) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // The result can be ignored: a miss or a refused ray leaves the list empty.
    CastRay(origin, direction, maxDistance, layerMask, q, true, hits);
    return hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction q) {
    if (!(maxDistance > 0) || !(radius > 0) || glm::length(direction) < 1e-12f) return false;
    WorldImpl& world = World();
    world.PrepareQueries();
    const Ray ray(origin, direction);
    const float length = std::min(maxDistance, kLongest);
    // Lives on the stack, as Bullet needs the shape only during the sweep.
    btSphereShape sphere(radius);
    SweepHit sweep(layerMask, world.QueryTriggers(q), ToBt(ray.direction));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin)), to(btQuaternion::getIdentity(), ToBt(ray.GetPoint(length)));
    world.world().convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.found) return false;
    hit = sweep.best;
    hit.distance = sweep.m_closestHitFraction * length;
    // The ray for the triangle search starts at the ball's centre at contact: a fraction of 0.4
    // over 10 m puts it 4 m along. If the ball merely grazes a hull, that ray can miss the mesh
    // and the triangle stays -1.
    detail::FillMeshHit(hit, Ray(origin + ray.direction * hit.distance, ray.direction), hit.triangleIndex);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> found;
    // Refuses negative and NaN radii. Zero is allowed and becomes a tiny ball below, so it works
    // as a point test.
    if (!(radius >= 0)) return found;
    WorldImpl& world = World();
    world.PrepareQueries();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // A temporary object that is never added to the world, so other queries and the solver do not
    // meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));

    struct Overlaps final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool triggers;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet may pass the probe on either side of the pair, so the other side is picked
            // along with its matching index.
            const bool first = w0->getCollisionObject() != probe;
            const btCollisionObject* object = first ? w0->getCollisionObject() : w1->getCollisionObject();
            Collider* c = PartOf(object, first ? index0 : index1);
            // One collider can yield several contact points or triangles, hence the search before
            // adding. It is linear in the number found.
            if (Accept(c, mask, triggers) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } overlaps;
    // These fields have no defaults, so all four must be set before contactTest calls back.
    overlaps.probe = &probe;
    overlaps.mask = layerMask;
    overlaps.triggers = world.QueryTriggers(q);
    overlaps.out = &found;
    world.world().contactTest(&probe, overlaps);
    return found;
}

Vector3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(Vector3 gravity) { World().SetGravity(gravity); }

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }

bool Physics::autoSyncTransforms() { return World().autoSyncTransforms; }

void Physics::SetAutoSyncTransforms(bool on) { World().autoSyncTransforms = on; }

void Physics::SyncTransforms() { World().SyncTransforms(); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { World().IgnoreLayerCollision(layer1, layer2, ignore); }

// The world answers whether the layers collide, the opposite of what is asked here.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !World().LayersCollide(layer1, layer2); }

namespace detail {

// Expects collider and point to be set. Fills in triangleIndex, and textureCoord where the mesh
// has one.
void FillMeshHit(RaycastHit& hit, const Ray& ray, int bulletTriangle) {
    auto* mesh = dynamic_cast<const MeshCollider*>(hit.collider);
    if (!mesh) {
        // Clears any part number Bullet gave, since it means nothing on a collider that is not a
        // mesh.
        hit.triangleIndex = -1;
        return;
    }
    const Transform& t = mesh->transform();
    Vector3 local = t.InverseTransformPoint(hit.point);
    // An exact static shape is built from the mesh's triangles in their stored order, so Bullet's
    // number serves directly.
    int triangle = bulletTriangle;
    if (triangle < 0) {
        // A hull or a single-collider ray: find the mesh triangle the ray crosses.
        const Vector3 origin = t.InverseTransformPoint(ray.origin);
        const Vector3 direction = t.InverseTransformVector(ray.direction);
        float distance = 0;
        // The distance counts in multiples of the local direction, so this product is right
        // whatever length the direction has after scaling. The crossing replaces the hull's
        // surface point, which may lie off the real triangle.
        if (mesh->IntersectLocal(origin, direction, triangle, distance)) local = origin + direction * distance;
        else triangle = -1;
    }
    hit.triangleIndex = triangle;
    Vector2 uv(0, 0);
    // On failure the hit keeps the (0, 0) it was created with.
    if (triangle >= 0 && mesh->TextureCoordAt(triangle, local, uv)) hit.textureCoord = uv;
}

}  // namespace detail
}  // namespace qx::platform
