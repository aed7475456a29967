#include "platform/physics/detail/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::detail {
namespace {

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
        if (!a || !b || a->getUserIndex() == kNoKind || b->getUserIndex() == kNoKind) return true;
        return world_.PairAllowed(a, b);
    }

private:
    const WorldImpl& world_;
};

// Per step: v' = v / (1 + drag × dt). Bullet damps by (1 - d)^dt, so d is chosen to match.
float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    float perStep = 1.0f / (1.0f + drag * dt);
    return Mathf::Clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

bool SameVector(Vector3 a, Vector3 b) { return glm::length(a - b) <= 1e-6f * (1.0f + glm::length(a)); }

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
    gCompoundCompoundChildShapePairCallback = &WorldImpl::ChildPairFilter;
    for (auto& row : matrix_) row = 0xFFFFFFFFu;
    if (Engine* e = Engine::CurrentOrNull()) stepLength_ = e->time().fixedDeltaTime;
}

WorldImpl::~WorldImpl() {
    // Components normally leave before the world (the engine unloads scenes first); any that did
    // not are cut loose so that they never reach a world that is gone.
    for (Joint* j : joints_) {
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
    CollidersBelowChanged(body.gameObject());
    for (Joint* j : joints_) {
        if (&j->gameObject() == &body.gameObject() || j->connectedBody_.get() == &body) JointChanged(*j);
    }
}

void WorldImpl::RemoveBody(Rigidbody& body) {
    while (!body.joints_.empty()) {
        Joint* j = body.joints_.back();
        DropConstraint(*j);
        JointChanged(*j);
    }
    RemoveBodyFromWorld(body);
    for (Collider* c : body.colliders_) {
        c->member_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
        delete c->shape_;
        c->shape_ = nullptr;
        ColliderChanged(*c);
    }
    body.colliders_.clear();
    for (Collider* c : standalone_) {
        if (c->body_ == &body) {
            c->body_ = nullptr;
            ColliderChanged(*c);
        }
    }
    delete body.ownShape_;
    body.ownShape_ = nullptr;
    body.body_->setCollisionShape(nullptr);
    auto index = static_cast<std::size_t>(body.listIndex_);
    bodies_[index] = bodies_.back();
    bodies_[index]->listIndex_ = static_cast<std::int32_t>(index);
    bodies_.pop_back();
    body.listIndex_ = -1;
    body.registered_ = false;
    body.world_ = nullptr;
    CollidersBelowChanged(body.gameObject());
}

void WorldImpl::BodyChanged(Rigidbody& body) {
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
    Rigidbody* body = collider.body_;
    Detach(collider);
    collider.registered_ = false;
    collider.world_ = nullptr;
    // Notices still waiting to go out drop it; the exits among them go out with its others.
    std::vector<Touch> exits;
    for (std::vector<Touch>* list : delivering_) {
        for (Touch& t : *list) {
            if (t.a != &collider && t.b != &collider) continue;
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

// Structure ---------------------------------------------------------------------------------

void WorldImpl::Flush() {
    if (flushing_) return;
    flushing_ = true;
    if (matrixChanged_) {
        matrixChanged_ = false;
        for (Rigidbody* b : bodies_) {
            if (b->inWorld_) Readd(*b->body_);
        }
        for (Collider* c : standalone_) Readd(*c->object_);
    }
    // Each pass may queue work for the next one (a collider joining a body reshapes the body,
    // a reshaped body moves its joints' frames); the lists can grow while they are walked.
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i].get();
        if (!c) continue;
        c->dirty_ = false;
        if (c->registered_) Reattach(*c);
    }
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* b = dirtyBodies_[i].get();
        if (!b) continue;
        b->dirty_ = false;
        if (b->registered_) RebuildBody(*b);
    }
    dirtyBodies_.clear();
    for (std::size_t i = 0; i < dirtyJoints_.size(); ++i) {
        Joint* j = dirtyJoints_[i].get();
        if (!j) continue;
        j->dirty_ = false;
        if (j->registered_) RebuildJoint(*j);
    }
    dirtyJoints_.clear();
    flushing_ = false;
}

Rigidbody* WorldImpl::FindBody(const Collider& c) const {
    for (GameObject* go = &c.gameObject(); go; go = go->parent()) {
        for (const auto& component : go->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->registered_) return body;
        }
    }
    return nullptr;
}

void WorldImpl::Reattach(Collider& c) {
    Rigidbody* carrier = c.IsController() ? nullptr : FindBody(c);
    if (carrier && !c.isTrigger_) {
        if (c.member_ && c.body_ == carrier) {
            RemoveBodyFromWorld(*carrier);
            BodyChanged(*carrier);
            return;
        }
        Detach(c);
        c.member_ = true;
        c.body_ = carrier;
        carrier->colliders_.push_back(&c);
        RemoveBodyFromWorld(*carrier);
        BodyChanged(*carrier);
        return;
    }
    Detach(c);
    AddStandalone(c, carrier);
}

void WorldImpl::Detach(Collider& c) {
    if (c.member_) {
        Rigidbody& body = *c.body_;
        auto& list = body.colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        // The body still points at this shape: it stays out of the world until it is rebuilt.
        RemoveBodyFromWorld(body);
        BodyChanged(body);
        c.member_ = false;
        c.childIndex_ = -1;
    } else if (c.object_) {
        RemoveStandalone(c);
    }
    delete c.shape_;
    c.shape_ = nullptr;
    c.body_ = nullptr;
}

void WorldImpl::AddStandalone(Collider& c, Rigidbody* carrier) {
    c.body_ = carrier;
    Vector3 scale = c.IsController() ? Vector3(1) : c.transform().lossyScale();
    c.builtScale_ = scale;
    c.shape_ = c.CreateShape(scale);
    if (!c.shape_) return;  // nothing to collide with (an empty mesh)
    c.shape_->setUserPointer(&c);

    auto* object = new btCollisionObject();
    object->setCollisionShape(c.shape_);
    object->setUserPointer(&c);
    object->setFriction(kFriction);
    c.builtLayer_ = c.layer();
    object->setUserIndex2(static_cast<int>(1u << (c.builtLayer_ & 31)));
    if (c.IsController()) {
        object->setUserIndex(kControllerObject);
        object->setUserIndex3(kMovingFlag);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else if (c.isTrigger_) {
        // Triggers stay awake so that they see sleeping bodies come and go.
        object->setUserIndex(kTriggerObject);
        object->setUserIndex3(kTriggerFlag | (carrier ? kMovingFlag | kCarriedFlag : 0));
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  (carrier ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setUserIndex(kStaticObject);
        object->setUserIndex3(0);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
    }
    btTransform pose = ShapePose(c);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    c.seenVersion_ = c.transform().worldVersion();
    c.object_ = object;
    c.listIndex_ = static_cast<std::int32_t>(standalone_.size());
    standalone_.push_back(&c);
    Insert(*object);
}

void WorldImpl::RemoveStandalone(Collider& c) {
    world_->removeCollisionObject(c.object_);
    delete c.object_;
    c.object_ = nullptr;
    auto index = static_cast<std::size_t>(c.listIndex_);
    standalone_[index] = standalone_.back();
    standalone_[index]->listIndex_ = static_cast<std::int32_t>(index);
    standalone_.pop_back();
    c.listIndex_ = -1;
}

void WorldImpl::RemoveBodyFromWorld(Rigidbody& body) {
    if (!body.inWorld_) return;
    world_->removeRigidBody(body.body_);
    body.inWorld_ = false;
}

std::uint32_t WorldImpl::CollisionMask(std::uint32_t layers) const {
    std::uint32_t mask = 0;
    for (std::uint32_t bits = layers; bits; bits &= bits - 1) mask |= matrix_[std::countr_zero(bits)];
    return mask;
}

void WorldImpl::Insert(btCollisionObject& object) {
    const auto layers = static_cast<std::uint32_t>(object.getUserIndex2());
    const int group = static_cast<int>(layers), mask = static_cast<int>(CollisionMask(layers));
    if (auto* body = btRigidBody::upcast(&object)) world_->addRigidBody(body, group, mask);
    else world_->addCollisionObject(&object, group, mask);
}

void WorldImpl::Readd(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object)) world_->removeRigidBody(body);
    else world_->removeCollisionObject(&object);
    Insert(object);
}

void WorldImpl::RebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    RemoveBodyFromWorld(rb);
    delete rb.ownShape_;
    rb.ownShape_ = nullptr;

    Transform& t = rb.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Quaternion toBody = glm::inverse(rotation);

    // Fresh shapes at the current scales; the ones that came out empty go to the back.
    struct Part {
        Collider* c;
        Vector3 centre;  // from the object's origin, body axes
        Quaternion rotation;
        float volume;
    };
    std::vector<Part> parts;
    std::vector<Collider*> empty;
    std::uint32_t layers = 0;
    for (Collider* c : rb.colliders_) {
        delete c->shape_;
        Transform& ct = c->transform();
        Vector3 scale = ct.lossyScale();
        c->builtScale_ = scale;
        c->builtLayer_ = c->layer();
        c->shape_ = c->CreateShape(scale);
        c->childIndex_ = -1;
        if (!c->shape_) {
            empty.push_back(c);
            continue;
        }
        c->shape_->setUserPointer(c);
        layers |= 1u << (c->builtLayer_ & 31);
        parts.push_back({c, toBody * (ct.TransformPoint(c->LocalCenter()) - position), toBody * ct.rotation(),
                         std::max(c->Volume(scale), 1e-9f)});
        c->seenVersion_ = ct.worldVersion();
    }
    rb.colliders_.clear();
    for (const Part& p : parts) rb.colliders_.push_back(p.c);
    for (Collider* c : empty) rb.colliders_.push_back(c);

    const Vector3 bodyScale = t.lossyScale();
    if (rb.comSet_) {
        rb.comOffset_ = bodyScale * rb.comLocal_;
    } else {
        Vector3 sum(0);
        float total = 0;
        for (const Part& p : parts) {
            sum += p.centre * p.volume;
            total += p.volume;
        }
        rb.comOffset_ = total > 0 ? sum / total : Vector3(0);
    }

    const float mass = std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    const bool single = parts.size() == 1 && &parts[0].c->gameObject() == &rb.gameObject() &&
                        SameVector(parts[0].centre, rb.comOffset_);
    if (parts.empty()) {
        rb.ownShape_ = new btEmptyShape();
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    } else if (single) {
        Collider* c = parts[0].c;
        c->childIndex_ = 0;
        c->childPosition_ = parts[0].centre;
        c->childRotation_ = parts[0].rotation;
        body.setCollisionShape(c->shape_);
        c->shape_->calculateLocalInertia(mass, inertia);
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        float total = 0;
        for (const Part& p : parts) total += p.volume;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            Vector3 offset = p.centre - rb.comOffset_;
            compound->addChildShape(ToBt(offset, p.rotation), p.c->shape_);
            p.c->childIndex_ = static_cast<std::int32_t>(i);
            p.c->childPosition_ = p.centre;
            p.c->childRotation_ = p.rotation;
            // Each part's own inertia (turned into body axes only roughly: its diagonal) plus the
            // parallel-axis term for its distance from the centre of mass.
            const float m = mass * p.volume / total;
            btVector3 own(0, 0, 0);
            p.c->shape_->calculateLocalInertia(m, own);
            inertia += own + btVector3(m * (offset.y * offset.y + offset.z * offset.z),
                                       m * (offset.x * offset.x + offset.z * offset.z),
                                       m * (offset.x * offset.x + offset.y * offset.y));
        }
        rb.ownShape_ = compound;
    }
    if (rb.ownShape_) body.setCollisionShape(rb.ownShape_);
    if (!rb.comSet_) rb.comLocal_ = Vector3(bodyScale.x != 0 ? rb.comOffset_.x / bodyScale.x : 0,
                                            bodyScale.y != 0 ? rb.comOffset_.y / bodyScale.y : 0,
                                            bodyScale.z != 0 ? rb.comOffset_.z / bodyScale.z : 0);

    rb.layerBits_ = layers;
    body.setUserPointer(&rb);
    body.setUserIndex(kBodyObject);
    body.setUserIndex2(static_cast<int>(layers));
    body.setUserIndex3(kMovingFlag | (rb.isKinematic_ ? 0 : kDynamicFlag));
    body.setFriction(kFriction);
    // setMassProps marks a massless body static: the flags go after it.
    const int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    ApplyDamping(rb);
    rb.ApplyMotionSettings();

    btTransform pose = ToBt(position + rotation * rb.comOffset_, rotation);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
    rb.seenVersion_ = t.worldVersion();

    Insert(body);
    rb.inWorld_ = true;
    body.activate(true);
    if (!rb.useGravity_ || rb.isKinematic_) body.setGravity(btVector3(0, 0, 0));
    // The frames of its joints sit relative to the centre of mass, which may have moved.
    for (Joint* j : rb.joints_) JointChanged(*j);
}

void WorldImpl::ApplyDamping(Rigidbody& rb) {
    rb.dampingStep_ = stepLength_;
    rb.body_->setDamping(DampingFor(rb.drag_, stepLength_), DampingFor(rb.angularDrag_, stepLength_));
}

void WorldImpl::RebuildJoint(Joint& j) {
    DropConstraint(j);
    if (j.broken_ || !j.isActiveAndEnabled()) return;
    Rigidbody* a = nullptr;
    for (const auto& component : j.gameObject().components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body && body->registered_) a = body;
        if (a) break;
    }
    Rigidbody* b = j.connectedBody_.get();
    if (!a || !a->inWorld_) return;
    if (j.connectedSet_ && (!b || !b->registered_ || !b->inWorld_)) return;
    if (b == a) {
        Log::Warning("a joint on '" + j.name() + "' is connected to its own body: it does nothing");
        return;
    }

    Transform& ta = a->transform();
    const Vector3 anchorA = ta.lossyScale() * j.anchor_;
    const Quaternion frameRotation = j.FrameRotation();
    const Vector3 worldAnchor = ta.position() + ta.rotation() * anchorA;
    const Quaternion worldRotation = ta.rotation() * frameRotation;
    if (!j.held_) {
        if (b) {
            Transform& tb = b->transform();
            const Quaternion toB = glm::inverse(tb.rotation());
            const Vector3 scaleB = tb.lossyScale();
            j.heldRotation_ = toB * worldRotation;
            if (j.autoConfigure_) {
                j.heldPosition_ = toB * (worldAnchor - tb.position());
                j.connectedAnchor_ = Vector3(scaleB.x != 0 ? j.heldPosition_.x / scaleB.x : 0,
                                             scaleB.y != 0 ? j.heldPosition_.y / scaleB.y : 0,
                                             scaleB.z != 0 ? j.heldPosition_.z / scaleB.z : 0);
            } else {
                j.heldPosition_ = scaleB * j.connectedAnchor_;
            }
        } else {
            j.heldRotation_ = worldRotation;
            if (j.autoConfigure_) j.connectedAnchor_ = worldAnchor;
            j.heldPosition_ = j.connectedAnchor_;
        }
        j.held_ = true;
    }

    btTransform frameA = ToBt(anchorA - a->comOffset_, frameRotation);
    btTransform frameB = ToBt(b ? j.heldPosition_ - b->comOffset_ : j.heldPosition_, j.heldRotation_);
    btRigidBody& rbB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    j.body_ = a;
    j.builtConnected_ = b;
    a->joints_.push_back(&j);
    if (b) b->joints_.push_back(&j);
    if (btTypedConstraint* constraint = j.CreateConstraint(*a->body_, rbB, frameA, frameB)) {
        j.feedback_ = new btJointFeedback();
        constraint->setJointFeedback(j.feedback_);
        constraint->enableFeedback(true);
        world_->addConstraint(constraint, !j.enableCollision_);
        j.constraint_ = constraint;
    }
    a->body_->activate(true);
    if (b) b->body_->activate(true);
}

void WorldImpl::DropConstraint(Joint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_);
        delete j.constraint_;
        j.constraint_ = nullptr;
    }
    delete j.feedback_;
    j.feedback_ = nullptr;
    for (Rigidbody* end : {j.body_, j.builtConnected_}) {
        if (!end) continue;
        auto& list = end->joints_;
        list.erase(std::remove(list.begin(), list.end(), &j), list.end());
        end->body_->activate(true);
    }
    j.body_ = nullptr;
    j.builtConnected_ = nullptr;
}

// Poses -------------------------------------------------------------------------------------

btTransform WorldImpl::ShapePose(const Collider& c) {
    Transform& t = c.transform();
    Vector3 centre = t.TransformPoint(c.LocalCenter());
    return ToBt(centre, c.IsController() ? Quaternion(1, 0, 0, 0) : t.rotation());
}

void WorldImpl::SyncPoses(bool beforeStep) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], beforeStep);
    for (std::size_t i = 0; i < standalone_.size(); ++i) SyncStandalone(*standalone_[i]);
}

void WorldImpl::TeleportBody(Rigidbody& rb) {
    for (Collider* c : rb.colliders_) {
        if (!SameVector(c->transform().lossyScale(), c->builtScale_)) {
            RebuildBody(rb);
            return;
        }
    }
    Transform& t = rb.transform();
    btRigidBody& body = *rb.body_;
    const Quaternion rotation = t.rotation();
    btTransform pose = ToBt(t.position() + rotation * rb.comOffset_, rotation);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&body);
    body.activate(true);
    rb.seenVersion_ = t.worldVersion();
}

void WorldImpl::SyncBody(Rigidbody& rb, bool beforeStep) {
    if (!rb.inWorld_) return;
    btRigidBody& body = *rb.body_;
    Transform& t = rb.transform();
    if (t.worldVersion() != rb.seenVersion_) TeleportBody(rb);
    if (!rb.inWorld_) return;

    // Children that moved inside a compound body, and colliders that changed layer.
    bool reshaped = false, relayered = false;
    for (Collider* c : rb.colliders_) {
        if (c->builtLayer_ != c->layer()) relayered = true;
        if (c->childIndex_ < 0 || &c->gameObject() == &rb.gameObject()) continue;
        Transform& ct = c->transform();
        if (ct.worldVersion() == c->seenVersion_) continue;
        const Quaternion toBody = glm::inverse(t.rotation());
        Vector3 centre = toBody * (ct.TransformPoint(c->LocalCenter()) - t.position());
        Quaternion rotation = toBody * ct.rotation();
        c->seenVersion_ = ct.worldVersion();
        if (SameVector(centre, c->childPosition_) && Angle(rotation, c->childRotation_) < 1e-3f) continue;
        if (!SameVector(ct.lossyScale(), c->builtScale_)) {
            RebuildBody(rb);
            return;
        }
        c->childPosition_ = centre;
        c->childRotation_ = rotation;
        if (rb.ownShape_ && rb.ownShape_->isCompound()) {
            static_cast<btCompoundShape*>(rb.ownShape_)
                ->updateChildTransform(c->childIndex_, ToBt(centre - rb.comOffset_, rotation), true);
            reshaped = true;
        }
    }
    if (relayered) {
        std::uint32_t layers = 0;
        for (Collider* c : rb.colliders_) {
            c->builtLayer_ = c->layer();
            if (c->shape_) layers |= 1u << (c->builtLayer_ & 31);
        }
        rb.layerBits_ = layers;
        body.setUserIndex2(static_cast<int>(layers));
        Readd(body);
    }
    if (reshaped) {
        world_->updateSingleAabb(&body);
        body.activate(true);
    }
    if (!beforeStep) return;

    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        const btTransform& now = body.getWorldTransform();
        Quaternion rotation = rb.hasMoveRotation_ ? rb.moveRotation_ : ToQuat(now.getRotation());
        Vector3 position = rb.hasMovePosition_ ? rb.movePosition_ : ToVec(now.getOrigin()) - ToQuat(now.getRotation()) * rb.comOffset_;
        btTransform target = ToBt(position + rotation * rb.comOffset_, rotation);
        if (rb.isKinematic_) {
            // Only the target: the step works out the velocity that gets it there.
            body.setWorldTransform(target);
        } else {
            body.setCenterOfMassTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
    }
    if (rb.dampingStep_ != stepLength_) ApplyDamping(rb);
    rb.wasActive_ = body.isActive();
    rb.preVelocity_ = ToVec(body.getLinearVelocity());
    rb.preAngularVelocity_ = ToVec(body.getAngularVelocity());
    rb.prePosition_ = ToVec(body.getWorldTransform().getOrigin());
    rb.preRotation_ = ToQuat(body.getWorldTransform().getRotation());
}

void WorldImpl::SyncStandalone(Collider& c) {
    btCollisionObject* object = c.object_;
    if (!object) return;
    if (c.builtLayer_ != c.layer()) {
        c.builtLayer_ = c.layer();
        object->setUserIndex2(static_cast<int>(1u << (c.builtLayer_ & 31)));
        Readd(*object);
    }
    Transform& t = c.transform();
    if (t.worldVersion() == c.seenVersion_) return;
    if (!c.IsController() && !SameVector(t.lossyScale(), c.builtScale_)) {
        Reattach(c);
        return;
    }
    btTransform pose = ShapePose(c);
    c.seenVersion_ = t.worldVersion();
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(object);
    if (object->getUserIndex() == kStaticObject) {
        // A moved static collider acts as kinematic for a step, so that bodies resting on it wake.
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(ACTIVE_TAG);
        if (c.moved_ == 0) movedStatics_.emplace_back(&c);
        c.moved_ = 1;
    }
}

void WorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody& body = *rb->body_;
        const bool moved = rb->hasMovePosition_ || rb->hasMoveRotation_;
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        if (rb->isKinematic_ ? !moved : !(body.isActive() || rb->wasActive_)) continue;
        if (!rb->isKinematic_ && Any(rb->constraints_)) {
            // The solver keeps frozen axes still but lets them drift by rounding; hold them exactly.
            btTransform pose = body.getWorldTransform();
            const auto bits = static_cast<std::uint8_t>(rb->constraints_);
            btVector3 origin = pose.getOrigin(), v = body.getLinearVelocity(), w = body.getAngularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                if ((bits >> (1 + axis)) & 1) {
                    origin[axis] = rb->prePosition_[axis];
                    v[axis] = 0;
                }
                if ((bits >> (4 + axis)) & 1) w[axis] = 0;
            }
            pose.setOrigin(origin);
            if ((rb->constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation) {
                pose.setRotation(ToBt(rb->preRotation_));
            }
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
        const btTransform& pose = body.getWorldTransform();
        const Quaternion rotation = ToQuat(pose.getRotation());
        Transform& t = rb->transform();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()) - rotation * rb->comOffset_, rotation);
        (void)t.localToWorldMatrix();  // a clean transform counts the next change made by code
        rb->seenVersion_ = t.worldVersion();
    }
}

void WorldImpl::RunSprings(float dt) {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        Joint& j = *joints_[i];
        if (!j.body_ || j.constraint_ || j.broken_) continue;
        Transform& ta = j.body_->transform();
        Vector3 anchorA = ta.position() + ta.rotation() * (ta.lossyScale() * j.anchor_);
        Vector3 anchorB = j.heldPosition_;
        if (Rigidbody* b = j.builtConnected_) {
            Transform& tb = b->transform();
            anchorB = tb.position() + tb.rotation() * j.heldPosition_;
        }
        j.BeforeStep(dt, *j.body_->body_, j.builtConnected_ ? j.builtConnected_->body_ : nullptr, anchorA, anchorB);
        float force = glm::length(j.currentForce_);
        if (force > j.breakForce_) {
            j.broken_ = true;
            breaks_.push_back({Ref<Joint>(&j), force});
        }
    }
}

// The step ----------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    stepLength_ = dt;
    // Static colliders that were moved before the last step and not since then go back to sleep.
    for (std::size_t i = 0; i < movedStatics_.size();) {
        Collider* c = movedStatics_[i].get();
        if (c && c->moved_ == 1) {
            ++i;
            continue;
        }
        if (c) {
            c->moved_ = 0;
            if (c->object_ && c->object_->getUserIndex() == kStaticObject) c->object_->forceActivationState(ISLAND_SLEEPING);
        }
        movedStatics_[i] = std::move(movedStatics_.back());
        movedStatics_.pop_back();
    }
    Flush();
    SyncPoses(true);
    breaks_.clear();
    RunSprings(dt);
    world_->stepSimulation(dt, 0, dt);
    for (auto& r : movedStatics_) {
        if (Collider* c = r.get()) c->moved_ = 2;
    }
    WriteBack();
    aabbsStale_ = true;
    Dispatch();
}

void WorldImpl::TickCallback(btDynamicsWorld* world, btScalar) {
    static_cast<WorldImpl*>(world->getWorldUserInfo())->AfterSolve();
}

void WorldImpl::AfterSolve() {
    GatherContacts();
    CheckJoints();
}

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
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    if (matrix_[a] != before) matrixChanged_ = true;
}

bool WorldImpl::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[a] >> b) & 1u;
}

bool WorldImpl::LayerSetsCollide(std::uint32_t a, std::uint32_t b) const { return (CollisionMask(a) & b) != 0; }

bool WorldImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const int fa = a->getUserIndex3(), fb = b->getUserIndex3(), both = fa | fb;
    if (both & kCarriedFlag) {
        // A trigger carried by a body never sees that body's own parts.
        auto carrierOf = [](const btCollisionObject* o) -> const void* {
            if (o->getUserIndex() == kBodyObject) return o->getUserPointer();
            if (o->getUserIndex() == kTriggerObject) return static_cast<const Collider*>(o->getUserPointer())->body_;
            return nullptr;
        };
        const void* ca = carrierOf(a);
        if (ca && ca == carrierOf(b)) return false;
    }
    // Overlaps need something that moves; contacts need something that the solver can push.
    if (both & kTriggerFlag) return (both & kMovingFlag) != 0;
    return (both & kDynamicFlag) != 0;
}

bool WorldImpl::ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const Collider*>(a->getUserPointer());
    auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->world_) return true;
    return ca->world_->impl().LayersCollide(ca->layer(), cb->layer());
}

Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int index) {
    switch (object->getUserIndex()) {
        case kBodyObject: {
            auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
            const auto& list = rb->colliders_;
            if (list.empty() || !list[0]->shape_) return nullptr;
            if (!rb->ownShape_ || !rb->ownShape_->isCompound()) return list[0];
            if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
            Collider* c = list[static_cast<std::size_t>(index)];
            return c->childIndex_ == index ? c : nullptr;
        }
        case kStaticObject:
        case kTriggerObject:
        case kControllerObject: return static_cast<Collider*>(object->getUserPointer());
        default: return nullptr;
    }
}

Rigidbody* WorldImpl::BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    return nullptr;
}

}  // namespace qx::platform::detail
