/*
 * Keeps the registered bodies, colliders and joints, and drives the Bullet world that simulates
 * them. A change to a component sets its dirty flag and queues it; Flush applies the queues at the
 * start of a step or before a query. Step then syncs poses, runs the springs, lets Bullet solve,
 * writes the poses back and dispatches last. During the solve Bullet calls back into AfterSolve,
 * which gathers contacts and checks joints. The layer matrix and the flags stored on the Bullet
 * objects decide which pairs get that far.
 */
#include "platform/physics/detail/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <bit>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::detail {
namespace {

// Bullet asks this about each new pair of overlapping boxes. The cheap layer test comes first and
// PairAllowed has the last word; a refused pair costs nothing further in the step.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const WorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Layers first: each proxy's group is its layers, its mask the layers those collide with.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        // Objects without a kind were not set up by this layer and carry no flags to judge, so the
        // layer test alone decides.
        if (!a || !b || a->getUserIndex() == kNoKind || b->getUserIndex() == kNoKind) return true;
        return world_.PairAllowed(a, b);
    }

private:
    const WorldImpl& world_;
};

}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& owner) : owner_(owner) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<LayerFilter>(*this);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    world_->setInternalTickCallback(&WorldImpl::TickCallback, this);
    // Sleeping and static objects keep their boxes; whatever this layer moves it updates itself.
    world_->setForceUpdateAllAabbs(false);
    // Children of compound bodies are filtered by their own layers.
    gCompoundChildShapePairCallback = &WorldImpl::ChildPairFilter;
    // These callbacks are globals that all worlds share, which is why ChildPairFilter is static
    // and finds its world through the collider.
    gCompoundCompoundChildShapePairCallback = &WorldImpl::ChildPairFilter;
    // All bits set: at first every layer collides with every other.
    for (auto& row : matrix_) row = 0xFFFFFFFFu;
    // Bodies may be built before the first step, and their damping needs a step length.
    if (Engine* e = Engine::CurrentOrNull()) stepLength_ = e->time().fixedDeltaTime;
}

WorldImpl::~WorldImpl() {
    // Components normally leave before the world (the engine unloads scenes first); any that did
    // not are cut loose so that they never reach a world that is gone.
    for (Joint* j : joints_) {
        // Joints go first, because dropping one touches the Bullet world and the bodies at both
        // ends.
        DropConstraint(*j);
        j->registered_ = false;
        j->world_ = nullptr;
    }
    for (Collider* c : standalone_) {
        world_->removeCollisionObject(c->object_);
        delete c->object_;
        c->object_ = nullptr;
        c->listIndex_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        RemoveBodyFromWorld(*b);
        for (Collider* c : b->colliders_) c->member_ = false;
        b->colliders_.clear();
        b->registered_ = false;
        b->world_ = nullptr;
    }
}

// Registration ------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& body) {
    body.registered_ = true;
    body.world_ = &owner_;
    body.listIndex_ = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(&body);
    BodyChanged(body);
    // Colliders on this object and below it may now have a nearer body to belong to.
    CollidersBelowChanged(body.gameObject());
    for (Joint* j : joints_) {
        // Includes joints on other objects that were waiting for this body to register.
        if (&j->gameObject() == &body.gameObject() || j->connectedBody_.get() == &body) JointChanged(*j);
    }
}

// Takes the body out and requeues whatever depended on it, so that the next Flush finds its
// colliders and joints a new place.
void WorldImpl::RemoveBody(Rigidbody& body) {
    while (!body.joints_.empty()) {
        Joint* j = body.joints_.back();
        // This erases the joint from body.joints_, which is what ends the loop.
        DropConstraint(*j);
        JointChanged(*j);
    }
    RemoveBodyFromWorld(body);
    for (Collider* c : body.colliders_) {
        c->member_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        // The body has already left the world, so its shapes can go.
        delete c->shape_;
        c->shape_ = nullptr;
        ColliderChanged(*c);
    }
    body.colliders_.clear();
    for (Collider* c : standalone_) {
        // Triggers carried by this body are not in its collider list, but they still point to it.
        if (c->body_ == &body) {
            c->body_ = nullptr;
            ColliderChanged(*c);
        }
    }
    delete body.ownShape_;
    body.ownShape_ = nullptr;
    // The Bullet body outlives its shapes here and must not keep a pointer to them.
    body.body_->setCollisionShape(nullptr);
    auto index = static_cast<std::size_t>(body.listIndex_);
    bodies_[index] = bodies_.back();
    bodies_[index]->listIndex_ = static_cast<std::int32_t>(index);
    bodies_.pop_back();
    body.listIndex_ = -1;
    // FindBody passes over unregistered bodies, so the colliders queued here settle on a body
    // further up or stand alone.
    body.registered_ = false;
    body.world_ = nullptr;
    CollidersBelowChanged(body.gameObject());
}

void WorldImpl::BodyChanged(Rigidbody& body) {
    // The flag keeps a body to one queue entry however many changes arrive before the next Flush.
    if (!body.registered_ || body.dirty_) return;
    body.dirty_ = true;
    dirtyBodies_.emplace_back(&body);
}

void WorldImpl::AddCollider(Collider& collider) {
    collider.registered_ = true;
    collider.world_ = &owner_;
    ColliderChanged(collider);
}

void WorldImpl::RemoveCollider(Collider& collider) {
    // Read before Detach, which clears it; EndPairsOf needs the former body.
    Rigidbody* body = collider.body_;
    Detach(collider);
    collider.registered_ = false;
    collider.world_ = nullptr;
    // Notices still waiting to go out drop it; the exits among them go out with its others.
    std::vector<Touch> exits;
    for (std::vector<Touch>* list : delivering_) {
        for (Touch& t : *list) {
            if (t.a != &collider && t.b != &collider) continue;
            // Copied before the pointers are cleared on the next line, or the exit would lose its
            // colliders.
            if (t.phase == Phase::Exit) exits.push_back(t);
            t.a = t.b = nullptr;
        }
    }
    // Last, because the notices run game code, which may even turn this collider on again.
    EndPairsOf(collider, body, std::move(exits));
}

void WorldImpl::ColliderChanged(Collider& collider) {
    if (!collider.registered_ || collider.dirty_) return;
    collider.dirty_ = true;
    dirtyColliders_.emplace_back(&collider);
}

void WorldImpl::CollidersBelowChanged(GameObject& root) {
    // Unregistered colliders in the list are ignored by ColliderChanged.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) ColliderChanged(*c);
}

void WorldImpl::AddJoint(Joint& joint) {
    joint.registered_ = true;
    joint.world_ = &owner_;
    joint.listIndex_ = static_cast<std::int32_t>(joints_.size());
    joints_.push_back(&joint);
    JointChanged(joint);
}

void WorldImpl::RemoveJoint(Joint& joint) {
    // An entry still in the dirty queue does no harm: Flush skips joints that are no longer
    // registered.
    DropConstraint(joint);
    auto index = static_cast<std::size_t>(joint.listIndex_);
    joints_[index] = joints_.back();
    joints_[index]->listIndex_ = static_cast<std::int32_t>(index);
    joints_.pop_back();
    joint.listIndex_ = -1;
    joint.registered_ = false;
    joint.world_ = nullptr;
}

void WorldImpl::JointChanged(Joint& joint) {
    if (!joint.registered_ || joint.dirty_) return;
    joint.dirty_ = true;
    dirtyJoints_.emplace_back(&joint);
}

// The step ----------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    // Set before Flush, since rebuilt bodies take their damping from it.
    stepLength_ = dt;
    // Static colliders that were moved before the last step and not since then go back to sleep.
    for (std::size_t i = 0; i < movedStatics_.size();) {
        Collider* c = movedStatics_[i].get();
        // Moved before step N, a collider has 1 during that step and 2 after it, so step N + 1
        // puts it to sleep here. Another move in between sets it back to 1 and keeps it listed.
        if (c && c->moved_ == 1) {
            ++i;
            continue;
        }
        if (c) {
            c->moved_ = 0;
            if (c->object_ && c->object_->getUserIndex() == kStaticObject) c->object_->forceActivationState(ISLAND_SLEEPING);
        }
        // The last entry fills the gap, so i stays put to look at it next.
        movedStatics_[i] = std::move(movedStatics_.back());
        movedStatics_.pop_back();
    }
    // Queued rebuilds come before the pose sync, which needs current shapes and body membership.
    Flush();
    SyncPoses(true);
    breaks_.clear();
    RunSprings(dt);
    // With zero substeps Bullet takes one step of exactly dt, with no time carried over and no
    // interpolated poses.
    world_->stepSimulation(dt, 0, dt);
    for (auto& r : movedStatics_) {
        if (Collider* c = r.get()) c->moved_ = 2;
    }
    WriteBack();
    // Bullet computed the boxes before it moved the bodies, so the next query has to refresh them.
    aabbsStale_ = true;
    // Comes last, when the transforms already show the result of the step.
    Dispatch();
}

void WorldImpl::TickCallback(btDynamicsWorld* world, btScalar) {
    static_cast<WorldImpl*>(world->getWorldUserInfo())->AfterSolve();
}

// Runs inside stepSimulation, after the solver and before WriteBack, so the transforms still hold
// the poses from before the step.
void WorldImpl::AfterSolve() {
    GatherContacts();
    CheckJoints();
}

// Called ahead of queries. Changed colliders and bodies are applied in any case, moved transforms
// only if autoSyncTransforms is set.
void WorldImpl::PrepareQueries() {
    Flush();
    if (autoSyncTransforms) SyncPoses(false);
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}

void WorldImpl::SyncTransforms() {
    Flush();
    // False leaves requested moves for the next step to carry out.
    SyncPoses(false);
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}

void WorldImpl::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet gives the new gravity to awake bodies only; sleeping ones wake to feel it.
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || rb->isKinematic_ || !rb->useGravity_) continue;
        rb->body_->setGravity(ToBt(gravity));
        rb->body_->activate(true);
    }
}

bool WorldImpl::QueryTriggers(QueryTriggerInteraction interaction) const {
    switch (interaction) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        // Any other value leaves the choice to the world's own setting.
        default: return queriesHitTriggers;
    }
}

// Layers and filtering ----------------------------------------------------------------------

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("IgnoreLayerCollision: layers run from 0 to 31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    const std::uint32_t before = matrix_[a];
    if (ignore) {
        // The matrix is kept symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Because of that symmetry, comparing row a is enough. A call that changes nothing spares
    // Flush from adding every object again.
    if (matrix_[a] != before) matrixChanged_ = true;
}

bool WorldImpl::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[a] >> b) & 1u;
}

// One colliding pair of layers is enough: {1} against {3, 4} passes if row 1 has bit 4.
bool WorldImpl::LayerSetsCollide(std::uint32_t a, std::uint32_t b) const { return (CollisionMask(a) & b) != 0; }

// Judges a pair by its flags once the layers have agreed. Contacts need a dynamic side, so a
// kinematic body and a static collider are refused, while a trigger needs only a moving side.
bool WorldImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const int fa = a->getUserIndex3(), fb = b->getUserIndex3(), both = fa | fb;
    if (both & kCarriedFlag) {
        // A trigger carried by a body never sees that body's own parts.
        auto carrierOf = [](const btCollisionObject* o) -> const void* {
            // A compound body's user pointer is the body itself. A single-shape body and a trigger
            // name their collider, whose body_ leads to the same Rigidbody.
            if (o->getUserIndex() == kBodyObject && (o->getUserIndex3() & kCompoundFlag)) return o->getUserPointer();
            if (o->getUserIndex() == kBodyObject || o->getUserIndex() == kTriggerObject) {
                return static_cast<const Collider*>(o->getUserPointer())->body_;
            }
            return nullptr;
        };
        const void* ca = carrierOf(a);
        if (ca && ca == carrierOf(b)) return false;
    }
    // Overlaps need something that moves; contacts need something that the solver can push.
    if (both & kTriggerFlag) return (both & kMovingFlag) != 0;
    return (both & kDynamicFlag) != 0;
}

// A compound enters the broadphase under the union of its parts' layers, so some of its parts may
// not collide with the other side. This sorts them out pair by pair.
bool WorldImpl::ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->world_) return true;
    return ca->world_->impl().LayersCollide(ca->layer(), cb->layer());
}

// Finds the collider behind a contact or query hit. The index is the compound's child number and
// matters only for compound bodies; null means that no collider matches.
Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int index) {
    switch (object->getUserIndex()) {
        case kBodyObject: {
            if (!(object->getUserIndex3() & kCompoundFlag)) return static_cast<Collider*>(object->getUserPointer());
            auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
            const auto& list = rb->colliders_;
            if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
            Collider* c = list[static_cast<std::size_t>(index)];
            // The list can differ from the built compound until the body is rebuilt, and colliders
            // without a shape sit at its end with -1. The check rejects both.
            return c->childIndex_ == index ? c : nullptr;
        }
        case kStaticObject:
        case kTriggerObject:
        case kControllerObject: return static_cast<Collider*>(object->getUserPointer());
        default: return nullptr;
    }
}

}  // namespace qx::platform::detail
