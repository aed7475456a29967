// How colliders, bodies and joints become Bullet objects, and are rebuilt when they change.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::detail {
namespace {

// Per step: v' = v / (1 + drag × dt). Bullet damps by (1 - d)^dt, so d is chosen to match.
float DampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up as no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // With drag 2 and dt 0.02, perStep is 1 / 1.04 = 0.9615. Raised to the power 50 that is about
    // 0.141, so d is about 0.859, and Bullet's 0.141^0.02 gives 0.9615 again.
    float perStep = 1.0f / (1.0f + drag * dt);
    return Mathf::Clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Applies all queued changes in dependency order: colliders pick their body, bodies are rebuilt
// from their colliders, and joints are framed on the finished bodies. The flag turns a nested call
// into a no-op, so the queues are not cleared under the outer walk.
void WorldImpl::Flush() {
    if (flushing_) return;
    flushing_ = true;
    // Objects hold the mask they were inserted with, so a changed matrix reaches them only by
    // adding them again.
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
        // Cleared before the work, so that the collider can be queued again if the work changes
        // it.
        c->dirty_ = false;
        // It may have been unregistered since it was queued.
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

// Searches from the collider's own object up through its parents and returns the nearest
// registered body, or null if there is none.
Rigidbody* WorldImpl::FindBody(const Collider& c) const {
    for (GameObject* go = &c.gameObject(); go; go = go->parent()) {
        for (const auto& component : go->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->registered_) return body;
        }
    }
    return nullptr;
}

// Decides whether a collider becomes part of a body or an object of its own. Controllers stand
// alone without a carrier; a trigger below a body also stands alone but remembers that body as its
// carrier.
void WorldImpl::Reattach(Collider& c) {
    Rigidbody* carrier = c.IsController() ? nullptr : FindBody(c);
    if (carrier && !c.isTrigger_) {
        // Already part of the right body: the rebuild makes a fresh shape, so there is nothing to
        // detach.
        if (c.member_ && c.body_ == carrier) {
            RemoveBodyFromWorld(*carrier);
            BodyChanged(*carrier);
            return;
        }
        Detach(c);
        // Joining only enters the collider in the body's list. Its shape is made when the queued
        // body is rebuilt.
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

// Takes a collider out of its body or out of the world and frees its shape. It can be called on a
// collider that was never built, since each part is checked or may be null.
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
    // The shape goes last, when nothing left in the world refers to it.
    delete c.shape_;
    c.shape_ = nullptr;
    c.body_ = nullptr;
}

// Gives a collider its own Bullet object, set up as controller, trigger or static. For a trigger,
// carrier is the body that it rides on, or null.
void WorldImpl::AddStandalone(Collider& c, Rigidbody* carrier) {
    c.body_ = carrier;
    Vector3 scale = c.IsController() ? Vector3(1) : c.transform().lossyScale();
    c.builtScale_ = scale;
    c.shape_ = c.CreateShape(scale);
    // Returning here leaves object_ null and the collider unlisted, so each entry of standalone_
    // has an object.
    if (!c.shape_) return;  // nothing to collide with (an empty mesh)
    c.shape_->setUserPointer(&c);

    auto* object = new btCollisionObject();
    object->setCollisionShape(c.shape_);
    object->setUserPointer(&c);
    object->setFriction(kFriction);
    c.builtLayer_ = c.layer();
    // The layer is kept as a single bit, layer 3 as 8. Insert reads group and mask from it, so it
    // must be set before the object is added.
    object->setUserIndex2(static_cast<int>(1u << (c.builtLayer_ & 31)));
    if (c.IsController()) {
        object->setUserIndex(kControllerObject);
        // The third user index holds the flags by which PairAllowed judges a pair.
        object->setUserIndex3(kMovingFlag);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else if (c.isTrigger_) {
        // Triggers stay awake so that they see sleeping bodies come and go.
        object->setUserIndex(kTriggerObject);
        // A carried trigger counts as moving, so it can meet static colliders. The carried flag
        // makes PairAllowed look for the body that both sides might share.
        object->setUserIndex3(kTriggerFlag | (carrier ? kMovingFlag | kCarriedFlag : 0));
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  (carrier ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setUserIndex(kStaticObject);
        // Without flags, two static colliders are refused as a pair; the other side must bring the
        // dynamic or the trigger and moving flags.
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
    // Inserted last, because Bullet computes the object's box from its shape and pose as it enters
    // the world.
    Insert(*object);
}

// Removes in constant time by moving the last entry into the gap: taking b out of [a, b, c] leaves
// [a, c], with c's listIndex_ now 1.
void WorldImpl::RemoveStandalone(Collider& c) {
    world_->removeCollisionObject(c.object_);
    delete c.object_;
    c.object_ = nullptr;
    auto index = static_cast<std::size_t>(c.listIndex_);
    standalone_[index] = standalone_.back();
    standalone_[index]->listIndex_ = static_cast<std::int32_t>(index);
    standalone_.pop_back();
    // Set after the swap, which writes this collider's own index if it was the last entry.
    c.listIndex_ = -1;
}

void WorldImpl::RemoveBodyFromWorld(Rigidbody& body) {
    // Callers take a body out without checking first, so a second removal must do nothing.
    if (!body.inWorld_) return;
    world_->removeRigidBody(body.body_);
    body.inWorld_ = false;
}

// Joins the matrix rows of each layer in the set. For layers = 10 (binary 1010) the loop reads row
// 1, clears that bit, then reads row 3. An empty set gives 0, which collides with nothing.
std::uint32_t WorldImpl::CollisionMask(std::uint32_t layers) const {
    std::uint32_t mask = 0;
    for (std::uint32_t bits = layers; bits; bits &= bits - 1) mask |= matrix_[std::countr_zero(bits)];
    return mask;
}

// Adds an object under the layers in its second user index, which must be current by now. Bodies
// take a different Bullet call from plain objects.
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

// Builds the body anew from its colliders: shapes, centre of mass, inertia, flags and pose. It
// leaves the world first, since Bullet must not hold a body whose shapes are being deleted, and
// returns once all is set.
void WorldImpl::RebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    RemoveBodyFromWorld(rb);
    // Deleting a compound leaves its child shapes alone; those belong to the colliders and are
    // replaced in the loop below.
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
        // The tiny minimum volume keeps the total above zero for the divisions by it further down.
        parts.push_back({c, toBody * (ct.TransformPoint(c->LocalCenter()) - position), toBody * ct.rotation(),
                         std::max(c->Volume(scale), 1e-9f)});
        c->seenVersion_ = ct.worldVersion();
    }
    // The list is put in the order of the compound's children, because ColliderOf uses a child
    // index directly as an index into colliders_.
    rb.colliders_.clear();
    for (const Part& p : parts) rb.colliders_.push_back(p.c);
    for (Collider* c : empty) rb.colliders_.push_back(c);

    const Vector3 bodyScale = t.lossyScale();
    if (rb.comSet_) {
        // A centre of mass that was set is local to the object and takes its scale. Otherwise it
        // is the mean of the part centres weighted by volume.
        rb.comOffset_ = bodyScale * rb.comLocal_;
    } else {
        Vector3 sum(0);
        float total = 0;
        for (const Part& p : parts) {
            // A volume of 1 at x = 0 and one of 3 at x = 4 give 12 / 4 = 3.
            sum += p.centre * p.volume;
            total += p.volume;
        }
        rb.comOffset_ = total > 0 ? sum / total : Vector3(0);
    }

    // Bullet takes zero mass to mean static, so a dynamic body keeps at least a sliver.
    const float mass = std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // A lone shape can serve the body directly only if it needs no offset or turn of its own: same
    // object, and centred on the centre of mass.
    const bool single = parts.size() == 1 && &parts[0].c->gameObject() == &rb.gameObject() &&
                        SameVector(parts[0].centre, rb.comOffset_);
    if (parts.empty()) {
        rb.ownShape_ = new btEmptyShape();
        // With no shape to derive inertia from, each axis gets a tenth of the mass, so that the
        // body can still turn.
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    } else if (single) {
        Collider* c = parts[0].c;
        c->childIndex_ = 0;
        c->childPosition_ = parts[0].centre;
        c->childRotation_ = parts[0].rotation;
        // The collider still owns this shape. ownShape_ stays null so that it is not deleted
        // twice.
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
            // A part of mass 2 at offset (3,0,0) adds 0 about x and 18 about both y and z.
            inertia += own + btVector3(m * (offset.y * offset.y + offset.z * offset.z),
                                       m * (offset.x * offset.x + offset.z * offset.z),
                                       m * (offset.x * offset.x + offset.y * offset.y));
        }
        rb.ownShape_ = compound;
    }
    if (rb.ownShape_) body.setCollisionShape(rb.ownShape_);
    // Records the computed centre in local units. An axis with zero scale cannot be divided back
    // and gets 0.
    if (!rb.comSet_) rb.comLocal_ = Vector3(bodyScale.x != 0 ? rb.comOffset_.x / bodyScale.x : 0,
                                            bodyScale.y != 0 ? rb.comOffset_.y / bodyScale.y : 0,
                                            bodyScale.z != 0 ? rb.comOffset_.z / bodyScale.z : 0);

    rb.layerBits_ = layers;
    // One collider: the object names it, so contacts find it without visiting the body.
    body.setUserPointer(single ? static_cast<void*>(parts[0].c) : static_cast<void*>(&rb));
    body.setUserIndex(kBodyObject);
    body.setUserIndex2(static_cast<int>(layers));
    // The compound flag says that the user pointer is the body and not a collider. A body without
    // shapes carries it too.
    body.setUserIndex3(kMovingFlag | (rb.isKinematic_ ? 0 : kDynamicFlag) | (single ? 0 : kCompoundFlag));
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
        // A body that was kinematic has been kept from sleeping, and must be allowed to again now
        // that it is dynamic.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    ApplyDamping(rb);
    rb.ApplyMotionSettings();

    btTransform pose = ToBt(position + rotation * rb.comOffset_, rotation);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the mass properties and the rotation set above.
    body.updateInertiaTensor();
    rb.seenVersion_ = t.worldVersion();

    Insert(body);
    rb.inWorld_ = true;
    body.activate(true);
    // Adding a body to the world gives it the world's gravity, so clearing it has to come after
    // Insert.
    if (!rb.useGravity_ || rb.isKinematic_) body.setGravity(btVector3(0, 0, 0));
    // The frames of its joints sit relative to the centre of mass, which may have moved.
    for (Joint* j : rb.joints_) JointChanged(*j);
}

void WorldImpl::ApplyDamping(Rigidbody& rb) {
    // Kept so that SyncBody can tell when the step length no longer matches.
    rb.dampingStep_ = stepLength_;
    rb.body_->setDamping(DampingFor(rb.drag_, stepLength_), DampingFor(rb.angularDrag_, stepLength_));
}

// Drops the old constraint and, if both ends are ready, builds a new one. An early return leaves
// the joint idle until something queues it again, such as AddBody when a missing body registers.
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
    // A joint that was given a connected body waits for it; carrying on with null would pin it to
    // the world instead.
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
    // The connected side's frame is captured once. Later rebuilds reuse it, so a joint rebuilt
    // while stretched or turned does not take that pose as its rest.
    if (!j.held_) {
        if (b) {
            Transform& tb = b->transform();
            const Quaternion toB = glm::inverse(tb.rotation());
            const Vector3 scaleB = tb.lossyScale();
            j.heldRotation_ = toB * worldRotation;
            if (j.autoConfigure_) {
                // With an unrotated connected body at x = 1 of scale 2 and the anchor at world x =
                // 3, heldPosition_.x is 2 and connectedAnchor_.x is 1.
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
            // Without a connected body the held frame is in world space.
            j.heldPosition_ = j.connectedAnchor_;
        }
        j.held_ = true;
    }

    // Bullet measures frames from the centre of mass, so comOffset_ must be up to date. That is
    // why Flush rebuilds bodies before joints.
    btTransform frameA = ToBt(anchorA - a->comOffset_, frameRotation);
    btTransform frameB = ToBt(b ? j.heldPosition_ - b->comOffset_ : j.heldPosition_, j.heldRotation_);
    btRigidBody& rbB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    j.body_ = a;
    j.builtConnected_ = b;
    // Both ends list the joint, so that a rebuilt or removed body can find it.
    a->joints_.push_back(&j);
    if (b) b->joints_.push_back(&j);
    // A null result is allowed: the joint stays attached to its bodies and RunSprings drives it.
    if (btTypedConstraint* constraint = j.CreateConstraint(*a->body_, rbB, frameA, frameB)) {
        j.feedback_ = new btJointFeedback();
        constraint->setJointFeedback(j.feedback_);
        constraint->enableFeedback(true);
        // Bullet's flag turns collisions between the linked bodies off, hence the negation.
        world_->addConstraint(constraint, !j.enableCollision_);
        j.constraint_ = constraint;
    }
    a->body_->activate(true);
    if (b) b->body_->activate(true);
}

// Undoes RebuildJoint, and does nothing to a joint that was not built. The constraint leaves the
// world before it is deleted, and the feedback goes after the constraint that points to it.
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
        // A sleeping body that the joint held up has to wake to notice that it is free.
        end->body_->activate(true);
    }
    j.body_ = nullptr;
    j.builtConnected_ = nullptr;
}

}  // namespace qx::platform::detail
