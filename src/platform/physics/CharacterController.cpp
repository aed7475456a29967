/*
 * Moves an upright capsule through the physics world by sweeping its shape instead of applying
 * forces. Move() first pushes the capsule out of overlaps, then lets Try() work out a lift, a
 * slide along the ground and a drop. An attempt with a step that ends in a bad place is thrown
 * away and made again without the step. Only then are the flags, transform and velocity written
 * and the hit receivers called. The sweeps, the overlap test and the ledge ray share two filters,
 * so they agree on what is an obstacle.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;
using detail::WorldImpl;

namespace {

// Each round deals with one contact; motion left after the fourth is dropped.
constexpr int kSlideIterations = 4;
// Each round removes the deepest overlap found, which may uncover or cause another.
constexpr int kRecoverIterations = 4;

// Whether the controller may touch this Bullet object at all: not itself, not triggers, and only
// across layers that collide.
bool MayTouch(const WorldImpl& world, const btCollisionObject* self, int layer, const btCollisionObject* other) {
    if (other == self || !other->hasContactResponse() || other->getUserIndex() == detail::kNoKind) return false;
    // The controller's layer becomes a one-bit set, so layer 3 gives 8; the mask keeps the shift
    // within 32 bits.
    return world.LayerSetsCollide(1u << (layer & 31), static_cast<std::uint32_t>(other->getUserIndex2()));
}

// Whether a collider found on that object counts: on a collision layer, and not part of the
// controller's own object tree.
bool Counts(const WorldImpl& world, const CharacterController& self, const Collider* c) {
    // MayTouch() compares sets of layers for a whole object, so the single collider's layer is
    // checked again here. The null test comes first because a lookup may find no collider.
    return c && world.LayersCollide(self.layer(), c->layer()) && !c->transform().IsChildOf(self.transform());
}

}  // namespace

// The nearest contact of one Cast(); it means something only when Cast() returned true. fraction
// is the share of the motion covered before the contact.
struct CharacterController::Sweep {
    float fraction = 1;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Collider* collider = nullptr;
};

Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Needs a collider: a reference leaves no way to answer null, as rigidbody() does.
GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }

Transform& ControllerColliderHit::transform() const { return collider->transform(); }

void CharacterController::SetHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    // The radius never reaches zero, so even a controller of height 0 keeps a solid shape, a
    // sphere.
    radius = std::max(radius, 1e-3f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetCenter(Vector3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

// Half the straight part between the caps: height 2 and radius 0.5 give 0.5. It is 0 once the
// height is no more than twice the radius.
float CharacterController::CylinderHalf() const { return std::max(height_ * 0.5f - radius_, 0.0f); }

// The object's scale is ignored, so height and radius are world sizes. Both shapes returned are
// convex, which the cast in Cast() relies on.
btCollisionShape* CharacterController::CreateShape(Vector3) const {
    const float half = CylinderHalf();
    if (half <= 0) return new btSphereShape(radius_);
    return new btCapsuleShape(radius_, 2.0f * half);
}

float CharacterController::Volume(Vector3) const {
    return Mathf::PI * radius_ * radius_ * (2.0f * CylinderHalf() + 4.0f / 3.0f * radius_);
}

// Sweeps the shape from one point along motion and fills hit with the nearest contact that blocks
// it. Returns false when the way is free, and for a motion too short to be normalised for the
// direction below.
bool CharacterController::Cast(Vector3 from, Vector3 motion, Sweep& hit) const {
    const float length = glm::length(motion);
    if (length < 1e-7f) return false;
    WorldImpl& world = this->world()->impl();
    struct Callback final : btCollisionWorld::ConvexResultCallback {
        const WorldImpl* world;
        const CharacterController* self;
        btVector3 direction;
        Sweep* best;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayTouch(*world, self->collisionObject(), self->layer(), static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btCollisionObject* object = r.m_hitCollisionObject;
            // For a compound shape Bullet reports the child's index in m_triangleIndex. On a body
            // object it picks out which collider was hit; other objects are looked up with -1.
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = WorldImpl::ColliderOf(object, object->getUserIndex() == detail::kBodyObject ? part : -1);
            // Returning the closest fraction unchanged leaves the search as it was, so an ignored
            // surface does not hide one behind it.
            if (!Counts(*world, *self, c)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            normal.safeNormalize();
            // Surfaces it already touches and moves away from (or along) do not stop it.
            if (normal.dot(direction) >= -1e-4f) return m_closestHitFraction;
            // The first accepted contact is taken whatever its fraction; after that only a nearer
            // one replaces it.
            if (found && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            found = true;
            m_closestHitFraction = r.m_hitFraction;
            best->fraction = r.m_hitFraction;
            best->point = ToVec(r.m_hitPointLocal);
            best->normal = ToVec(normal);
            best->collider = c;
            return r.m_hitFraction;
        }
    } callback;
    callback.world = &world;
    callback.self = this;
    callback.direction = ToBt(motion / length);
    callback.best = &hit;
    // Both ends have no rotation, so the capsule stays upright however the object is turned.
    const btTransform start(btQuaternion::getIdentity(), ToBt(from)), end(btQuaternion::getIdentity(), ToBt(from + motion));
    world.world().convexSweepTest(static_cast<const btConvexShape*>(collisionShape()), start, end, callback);
    return callback.found;
}

// Returns the position moved out of overlaps, by the deepest contact of each round. It moves the
// collision object while testing and leaves it at the last place tested; Move() sets the final
// pose.
Vector3 CharacterController::Recover(Vector3 position) const {
    WorldImpl& world = this->world()->impl();
    btCollisionObject* self = collisionObject();
    struct Push final : btCollisionWorld::ContactResultCallback {
        const WorldImpl* world;
        const CharacterController* controller;
        const btCollisionObject* self;
        btVector3 push{0, 0, 0};
        float deepest = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayTouch(*world, self, controller->layer(), static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const float depth = cp.getDistance();
            // Distances are negative inside: -0.03 is an overlap of 0.03. Overlaps up to 0.0001
            // are left alone, so that resting contact does not cause endless small pushes, and
            // only a contact deeper than the one kept goes on.
            if (depth >= -1e-4f || depth >= deepest) return 0;
            const bool selfFirst = w0->getCollisionObject() == self;
            const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = WorldImpl::ColliderOf(other, other->getUserIndex() == detail::kBodyObject ? (selfFirst ? index1 : index0) : -1);
            if (!Counts(*world, *controller, c)) return 0;
            // The normal points from the second object to the first.
            deepest = depth;
            // The normal is turned to point at the controller, and -depth is positive: sinking
            // 0.03 into a flat floor gives a push of 0.03 upwards.
            push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -depth;
            return 0;
        }
    };
    for (int i = 0; i < kRecoverIterations; ++i) {
        // contactTest() reads the pose from the object itself, so the object has to be placed at
        // the trial position first.
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        Push push;
        push.world = &world;
        push.controller = this;
        push.self = self;
        world.world().contactTest(self, push);
        if (push.deepest >= 0) break;
        position += ToVec(push.push);
    }
    return position;
}

// The outcome of one trial move. Flags and hits are gathered here and not in the controller, so
// Move() can drop a failed step without a trace of it reaching the receivers.
struct CharacterController::Attempt {
    Vector3 position{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits;
    float groundHeight = 0;  // of the contact it stands on, when it ends grounded
    bool acceptable = true;  // false: a step landed somewhere it should not have

    // The sweep must come from a successful Cast(), so that its collider is set. The trial methods
    // are const while a hit carries a mutable controller, hence the const_cast.
    void Hit(const CharacterController* c, const Sweep& s, Vector3 direction, float length) {
        hits.push_back({const_cast<CharacterController*>(c), s.collider, s.point, s.normal, direction, length});
    }
};

bool CharacterController::IsLedge(Vector3 point, Vector3 normal) const {
    // A steep contact under the round foot at the edge of something flat: the top just beyond
    // the edge is walkable. A contact beside the capsule (a level normal) is a side, not a ledge.
    if (normal.y < 0.1f) return false;
    // The normal points from the obstacle towards the capsule, so its reversed level part leads
    // onto the obstacle.
    Vector3 away(-normal.x, 0, -normal.z);
    // A normal that points straight up has no level direction to normalise.
    if (glm::length(away) < 1e-4f) return false;
    away = glm::normalize(away) * 0.02f;
    // The ray starts 0.05 above the contact height and ends 0.05 below it, 0.02 further in, so it
    // finds only a top close to the level of the edge.
    const btVector3 from = ToBt(point + away + Vector3(0, 0.05f, 0)), to = ToBt(point + away - Vector3(0, 0.05f, 0));
    WorldImpl& world = this->world()->impl();
    struct Probe final : btCollisionWorld::ClosestRayResultCallback {
        const WorldImpl* world;
        const CharacterController* self;
        Probe(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayTouch(*world, self->collisionObject(), self->layer(), static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const btCollisionObject* object = r.m_collisionObject;
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // Skipped colliders leave the closest fraction alone, so the ray can still find a
            // surface beyond them.
            if (!Counts(*world, *self, WorldImpl::ColliderOf(object, object->getUserIndex() == detail::kBodyObject ? part : -1))) {
                return m_closestHitFraction;
            }
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } probe(from, to);
    probe.world = &world;
    probe.self = this;
    world.world().rayTest(from, to, probe);
    // Judges the surface the ray met, not the steep contact that led here.
    return probe.hasHit() && probe.m_hitNormalWorld.normalized().y() >= std::cos(slopeLimit_ * Mathf::Deg2Rad);
}

// Moves along motion, turning the rest along each surface it meets, and returns the end position.
// With horizontal set, walls and steep slopes cannot add height; with downPass set, the first
// walkable surface ends the move.
Vector3 CharacterController::Slide(Vector3 position, Vector3 motion, bool horizontal, bool downPass, Attempt& attempt) const {
    // The y of a unit normal is the cosine of the slope's angle: a limit of 45 degrees gives about
    // 0.707, and flatter ground has a larger y.
    const float walkable = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    Vector3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) break;
        const Vector3 direction = remaining / length;
        Sweep hit;
        if (!Cast(position, remaining, hit)) {
            position += remaining;
            break;
        }
        // Stops a skin width short of the contact: length 1, fraction 0.5 and a skin of 0.01 give
        // 0.49. The floor of 0 keeps a very near contact from moving it backwards.
        const float travel = std::max(hit.fraction * length - skinWidth_, 0.0f);
        position += direction * travel;
        attempt.Hit(this, hit, direction, travel);
        if (hit.normal.y >= walkable) attempt.flags = attempt.flags | CollisionFlags::Below;
        else if (hit.normal.y <= -0.5f) attempt.flags = attempt.flags | CollisionFlags::Above;
        else attempt.flags = attempt.flags | CollisionFlags::Sides;
        if (downPass && hit.normal.y >= walkable) break;  // standing on it

        Vector3 left = remaining - direction * travel;
        Vector3 n = hit.normal;
        if (horizontal && n.y < walkable) {
            // A wall or a steep slope blocks; it never lifts the controller.
            n.y = 0;
            // A surface facing straight down has no level part to slide along.
            if (glm::length(n) < 1e-6f) break;
            n = glm::normalize(n);
        }
        // Takes out the part that runs into the surface: (1, 0, -1) against a wall with normal (0,
        // 0, 1) leaves (1, 0, 0).
        left -= n * glm::dot(left, n);
        // An earlier round on a walkable slope may have tilted the motion upwards; at a wall it is
        // made level again.
        if (horizontal && hit.normal.y < walkable) left.y = 0;
        if (glm::dot(left, motion) <= 0) break;  // never turn back
        remaining = left;
    }
    return position;
}

// Works out one move without changing the controller's flags, transform or velocity. stepping adds
// the step height to the lift, and the drop afterwards takes it back.
CharacterController::Attempt CharacterController::Try(Vector3 position, Vector3 motion, bool stepping) const {
    Attempt attempt;
    const float walkable = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    const float startY = position.y;
    const Vector3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);

    // 1. Up: the upward part of the move, and the step height to climb over low obstacles.
    const float lift = up + (stepping ? stepOffset_ : 0.0f);
    float rose = lift;
    if (lift > 0) {
        Sweep hit;
        if (Cast(position, Vector3(0, lift, 0), hit)) {
            rose = std::max(hit.fraction * lift - skinWidth_, 0.0f);
            // Only a cut in the upward motion asked for counts as hitting the ceiling. With 0.1
            // asked and a step of 0.3, rising just 0.2 merely makes the step lower.
            if (rose < up) {
                attempt.flags = attempt.flags | CollisionFlags::Above;
                attempt.Hit(this, hit, Vec3::up, rose);
            }
        }
        position.y += rose;
    }
    // 2. Along the ground, sliding along what it meets.
    position = Slide(position, horizontal, true, false, attempt);
    // 3. Down: back off the step and go down as asked, probing a little further for the ground.
    const float drop = std::max(rose - up, 0.0f) + down;
    // Without upward motion, a rise of 0.3 and a fall of 0.05 give a drop of 0.35; a skin of 0.01
    // makes the probe 0.37. The extra length finds the ground that a resting controller hovers a
    // skin width above.
    const float probe = drop + 2.0f * skinWidth_;
    Sweep ground;
    if (Cast(position, Vector3(0, -probe, 0), ground)) {
        const float distance = ground.fraction * probe;
        // Capped at drop, so the longer probe can detect ground but never pulls the controller
        // further down than asked.
        const float travel = Mathf::Clamp(distance - skinWidth_, 0.0f, drop);
        position.y -= travel;
        attempt.Hit(this, ground, Vec3::down, travel);
        // A step lands on something at most a step above the ground it left; a steep contact
        // counts as ground on the edge of something flat. Higher edges are what a round foot
        // rides up, not steps.
        const bool withinStep = !stepping || ground.point.y - groundHeight_ <= stepOffset_ + 1e-3f;
        if (withinStep && (ground.normal.y >= walkable || IsLedge(ground.point, ground.normal))) {
            attempt.groundHeight = ground.point.y;
            attempt.flags = attempt.flags | CollisionFlags::Below;
        } else {
            // Too steep (or too high) to stand on: what is left of the fall slides down it. A step that ends
            // on such a place was no step.
            if (stepping) attempt.acceptable = false;
            attempt.flags = attempt.flags | CollisionFlags::Sides;
            Vector3 slide(0, -(drop - travel), 0);
            // Lays the unused fall along the slope: (0, -0.2, 0) on a normal of (0.866, 0.5, 0)
            // becomes about (0.087, -0.15, 0).
            slide -= ground.normal * glm::dot(slide, ground.normal);
            position = Slide(position, slide, false, true, attempt);
        }
    } else {
        // Nothing within reach: it falls the whole way, and this branch sets no Below flag.
        position.y -= drop;
    }
    // Climbing more than a step (a capsule's round foot rides up edges) is not a step either.
    if (stepping && position.y - startY > std::max(motion.y, 0.0f) + stepOffset_ + 1e-3f) attempt.acceptable = false;
    attempt.position = position;
    return attempt;
}

// Moves by motion, in world units and not per second, and returns what was touched. Without a
// world, a shape or an enabled component it does nothing and returns None.
CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* w = world();
    if (!w || !isActiveAndEnabled()) return CollisionFlags::None;
    WorldImpl& world = w->impl();
    world.PrepareQueries();
    btCollisionObject* self = collisionObject();
    if (!self || !collisionShape()) return CollisionFlags::None;
    // A tiny move keeps the flags of the last one, so a controller standing still stays grounded.
    if (glm::length(motion) < minMoveDistance_) {
        velocity_ = Vector3(0);
        return flags_;
    }

    Transform& t = transform();
    // The sweeps work on the capsule's centre, not the object's origin; later only the difference
    // between end and start is added to the transform.
    const Vector3 start = t.TransformPoint(center_);
    const Vector3 from = Recover(start);
    // Grounded here still means after the previous move, as the flags are replaced further down.
    // Steps are tried only from the ground and with some level motion.
    const bool stepping = isGrounded() && glm::length(Vector3(motion.x, 0, motion.z)) > 1e-6f && stepOffset_ > 0;
    Attempt attempt = Try(from, motion, stepping);
    // Starts again from the same recovered position and replaces the whole attempt, hits included.
    if (!attempt.acceptable) attempt = Try(from, motion, false);
    flags_ = attempt.flags;
    // Keeps its value in the air; Try() measures the next step against it.
    if (isGrounded()) groundHeight_ = attempt.groundHeight;
    const Vector3 position = attempt.position;

    // Commit the move: the transform, and the controller's own volume for bodies to meet.
    t.SetPosition(t.position() + (position - start));
    // Comes after the transform is set, since the pose is taken from this component, and replaces
    // the position Recover() left behind.
    self->setWorldTransform(WorldImpl::ShapePose(*this));
    // Refreshes the bounding box now, so that queries before the next physics step find the
    // controller in its new place.
    world.world().updateSingleAabb(self);
    const float dt = Time::deltaTime();
    // Measured from the start, so a push out of an overlap counts as well; a zero time step gives
    // no velocity instead of a division by zero.
    velocity_ = dt > 0 ? (position - start) / dt : Vector3(0);

    if (!attempt.hits.empty()) {
        // Receivers run game code that may destroy either object, so both are held through Ref and
        // checked before each call.
        Ref<GameObject> alive(&gameObject());
        for (const ControllerColliderHit& hit : attempt.hits) {
            Ref<Collider> other(hit.collider);
            // The count is read again each round because a receiver may add or remove components.
            for (std::size_t i = 0; alive && other && i < gameObject().components().size(); ++i) {
                if (auto* receiver = dynamic_cast<IControllerColliderHitReceiver*>(gameObject().components()[i].get())) {
                    receiver->OnControllerColliderHit(hit);
                }
            }
        }
    }
    return flags_;
}

// Takes a speed per second, ignores its y and adds a fall under gravity that builds up from call
// to call. Returns whether the controller ends on the ground.
bool CharacterController::SimpleMove(Vector3 speed) {
    PhysicsWorld* w = world();
    if (!w) return false;
    const float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0;
    // Added after the reset, so even a grounded controller moves down a little and finds its
    // ground again. With gravity -10 and a time step of 0.02 the speed becomes -0.2 and the motion
    // -0.004.
    fallSpeed_ += w->gravity().y * dt;
    Move(Vector3(speed.x, 0, speed.z) * dt + Vector3(0, fallSpeed_ * dt, 0));
    return isGrounded();
}

}  // namespace qx::platform
