/*
 * Keeps a joint's settings and tells the world when they change. A setter either drops the
 * captured pose, so the joint takes hold afresh, or keeps it and only reports the change.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {

Joint::~Joint() {
    // The world drops the constraint when the joint leaves it; this is for a world that went first.
    delete constraint_;
    delete feedback_;
}

void Joint::OnEnable() { PhysicsWorld::Of(engine()).impl().AddJoint(*this); }

void Joint::OnDisable() {
    if (world_) world_->impl().RemoveJoint(*this);
}

void Joint::SettingsChanged(bool recapture) {
    if (recapture) held_ = false;
    if (world_) world_->impl().JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // The flag is compared too, so that passing null after a named body has gone still turns this
    // into a joint to the world.
    if (body == connectedBody_.get() && connectedSet_ == (body != nullptr)) return;
    connectedBody_ = body;
    connectedSet_ = body != nullptr;
    SettingsChanged(true);
}

void Joint::SetAnchor(Vector3 local) {
    anchor_ = local;
    SettingsChanged(true);
}

void Joint::SetConnectedAnchor(Vector3 point) {
    connectedAnchor_ = point;
    // While auto-configure is on the point is worked out at capture, so nothing built depends on
    // this value.
    if (!autoConfigure_) SettingsChanged(true);
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigure_) return;
    autoConfigure_ = on;
    SettingsChanged(true);
}

void Joint::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    // Collision between the bodies does not affect the joint's frames, so the captured pose is
    // kept.
    SettingsChanged(false);
}

}  // namespace qx::platform
