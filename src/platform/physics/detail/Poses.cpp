// Poses between transforms and bodies: taken up before a step, written back after it.

#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::detail {

// World pose for a collider that has its own Bullet object. A controller gets the identity
// rotation (w comes first), so its shape stays upright however its object turns, while its centre
// still follows the transform.
btTransform WorldImpl::ShapePose(const Collider& c) {
    Transform& t = c.transform();
    Vector3 centre = t.TransformPoint(c.LocalCenter());
    return ToBt(centre, c.IsController() ? Quaternion(1, 0, 0, 0) : t.rotation());
}

void WorldImpl::SyncPoses(bool beforeStep) {
    // Indexes instead of iterators: SyncStandalone can reattach a rescaled collider, which takes
    // it out of standalone_ and appends it again during the walk.
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], beforeStep);
    for (std::size_t i = 0; i < standalone_.size(); ++i) SyncStandalone(*standalone_[i]);
}

// Puts the body where its transform now stands. Shapes are built for one scale, so a collider
// whose scale has changed calls for a full rebuild, which sets the pose itself.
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
    // Bullet places a body by its centre of mass, the transform by the object's origin. With
    // position (5,0,0), no rotation and comOffset_ (0,1,0), the body goes to (5,1,0).
    btTransform pose = ToBt(t.position() + rotation * rb.comOffset_, rotation);
    body.setCenterOfMassTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Setting both makes this a jump that pushes nothing along the way.
    body.setInterpolationWorldTransform(pose);
    // The world is set not to refresh every box itself, so a body moved by hand needs its box
    // updated here.
    world_->updateSingleAabb(&body);
    body.activate(true);
    rb.seenVersion_ = t.worldVersion();
}

// Brings one body in line with its transform, its child colliders and their layers. Before a step
// it also applies queued moves and records the state that WriteBack compares against.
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
        // A negative childIndex_ means there is no shape in the body, and a collider on the body's
        // own object cannot shift relative to it.
        if (c->childIndex_ < 0 || &c->gameObject() == &rb.gameObject()) continue;
        Transform& ct = c->transform();
        if (ct.worldVersion() == c->seenVersion_) continue;
        const Quaternion toBody = glm::inverse(t.rotation());
        Vector3 centre = toBody * (ct.TransformPoint(c->LocalCenter()) - t.position());
        Quaternion rotation = toBody * ct.rotation();
        c->seenVersion_ = ct.worldVersion();
        // A child's world version can change merely because the body moved. Its pose relative to
        // the body is then the same and the compound can stay as it is.
        if (SameVector(centre, c->childPosition_) && Angle(rotation, c->childRotation_) < 1e-3f) continue;
        if (!SameVector(ct.lossyScale(), c->builtScale_)) {
            RebuildBody(rb);
            return;
        }
        c->childPosition_ = centre;
        c->childRotation_ = rotation;
        if (rb.ownShape_ && rb.ownShape_->isCompound()) {
            // Compound children are placed from the centre of mass: a centre at (2,0,0) with
            // comOffset_ (0.5,0,0) goes in at (1.5,0,0). The centre of mass itself stays where the
            // last rebuild put it.
            static_cast<btCompoundShape*>(rb.ownShape_)
                ->updateChildTransform(c->childIndex_, ToBt(centre - rb.comOffset_, rotation), true);
            reshaped = true;
        }
    }
    if (relayered) {
        std::uint32_t layers = 0;
        // The body carries the union of its shapes' layers: parts on layers 3 and 5 give 8 | 32 =
        // 40.
        for (Collider* c : rb.colliders_) {
            c->builtLayer_ = c->layer();
            if (c->shape_) layers |= 1u << (c->builtLayer_ & 31);
        }
        rb.layerBits_ = layers;
        body.setUserIndex2(static_cast<int>(layers));
        // Bullet copies group and mask into the broadphase when an object is added, so new layers
        // count only after it has been taken out and put back.
        Readd(body);
    }
    if (reshaped) {
        world_->updateSingleAabb(&body);
        body.activate(true);
    }
    // Queries stop here, which leaves queued moves waiting for the next step.
    if (!beforeStep) return;

    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        const btTransform& now = body.getWorldTransform();
        Quaternion rotation = rb.hasMoveRotation_ ? rb.moveRotation_ : ToQuat(now.getRotation());
        // Whichever half of the move was not asked for comes from the body's present pose. The
        // offset is taken off because position means the object's origin here, and the next line
        // adds it back for the new rotation.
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
    // The damping factors are worked out for one step length and must follow when it changes.
    if (rb.dampingStep_ != stepLength_) ApplyDamping(rb);
    // Remembered so that a body which falls asleep during the step still has its last pose written
    // back.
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
    // Controller shapes are built at scale 1, so a change of scale does not concern them.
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
        // moved_ is 0 when the collider is not listed, 1 when it has moved since the last step and
        // 2 once a step has run. Listing it only from 0 keeps out duplicates.
        if (c.moved_ == 0) movedStatics_.emplace_back(&c);
        c.moved_ = 1;
    }
}

// Copies the solved poses to the transforms, after pinning the frozen axes of dynamic bodies.
void WorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody& body = *rb->body_;
        const bool moved = rb->hasMovePosition_ || rb->hasMoveRotation_;
        // A requested move lasts for one step, so the flags are cleared even for bodies skipped
        // below.
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        // A kinematic body follows its transform, so it is written back only after a requested
        // move. A dynamic one is skipped if it slept both before and after the step.
        if (rb->isKinematic_ ? !moved : !(body.isActive() || rb->wasActive_)) continue;
        if (!rb->isKinematic_ && Any(rb->constraints_)) {
            // The solver keeps frozen axes still but lets them drift by rounding; hold them exactly.
            btTransform pose = body.getWorldTransform();
            const auto bits = static_cast<std::uint8_t>(rb->constraints_);
            btVector3 origin = pose.getOrigin(), v = body.getLinearVelocity(), w = body.getAngularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                // Bits 1 to 3 freeze position along x, y and z, bits 4 to 6 rotation. A value of 4
                // has bit 2 set, so y returns to its height before the step and loses its
                // velocity.
                if ((bits >> (1 + axis)) & 1) {
                    origin[axis] = rb->prePosition_[axis];
                    v[axis] = 0;
                }
                if ((bits >> (4 + axis)) & 1) w[axis] = 0;
            }
            pose.setOrigin(origin);
            // The old rotation is restored only when all three axes are frozen; with fewer, just
            // the angular velocity is cleared.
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
        // Without this the next sync would take our own write for a teleport.
        rb->seenVersion_ = t.worldVersion();
    }
}

// Drives the joints for which CreateConstraint gave no Bullet constraint, by calling BeforeStep on
// them ahead of each step.
void WorldImpl::RunSprings(float dt) {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        Joint& j = *joints_[i];
        if (!j.body_ || j.constraint_ || j.broken_) continue;
        Transform& ta = j.body_->transform();
        Vector3 anchorA = ta.position() + ta.rotation() * (ta.lossyScale() * j.anchor_);
        Vector3 anchorB = j.heldPosition_;
        if (Rigidbody* b = j.builtConnected_) {
            Transform& tb = b->transform();
            // heldPosition_ already includes the connected body's scale, so only rotation and
            // position are applied. Without a connected body it is a world position.
            anchorB = tb.position() + tb.rotation() * j.heldPosition_;
        }
        j.BeforeStep(dt, *j.body_->body_, j.builtConnected_ ? j.builtConnected_->body_ : nullptr, anchorA, anchorB);
        float force = glm::length(j.currentForce_);
        if (force > j.breakForce_) {
            // Marked at once so that the joint is skipped from the next step on; the break itself
            // is noted in breaks_ with the force that caused it.
            j.broken_ = true;
            breaks_.push_back({Ref<Joint>(&j), force});
        }
    }
}

}  // namespace qx::platform::detail
