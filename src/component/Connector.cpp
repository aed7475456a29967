#include "component/Connector.h"

#include "component/Slot.h"
#include "platform/physics/FixedJoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "world/Item.h"

namespace qx::component {

using namespace qx::platform;

void Connector::Break() {
    if (auto* joint = GetComponent<FixedJoint>()) {
        joint->SetEnabled(false);  // out of the world now, not at the end of the frame
        Destroy(joint);
    }
    Free();
}

void Connector::OnJointBreak(float /*breakForce*/) { Free(); }

void Connector::Free() {
    // The slot may hold another item by now if this one was freed before.
    world::Item* item = GetComponent<world::Item>();
    if (slot && slot->isUsing && item && slot->attachedItem == item) {
        slot->isUsing = false;
        slot->RemoveComponent();
    }
    if (freed_) return;
    freed_ = true;
    Invoke([this] { Wait(); }, 1.0f);
}

void Connector::Wait() { Destroy(this); }

void Connector::OnDestroy() {
    // The item itself is going while still held: the slot must not go on holding a ghost.
    if (freed_ || !slot) return;
    world::Item* item = GetComponent<world::Item>();
    if (slot->isUsing && (!slot->attachedItem || slot->attachedItem == item)) slot->HeldItemLost();
}

}  // namespace qx::component
