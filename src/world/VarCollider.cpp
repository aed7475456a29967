/*
 * Swaps a box collider between two shapes as the item beside it is fitted and taken out; Awake()
 * records the original shape and subscribes to both item events.
 */
#include "world/VarCollider.h"

#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "world/Item.h"

namespace qx::world {

using namespace qx::platform;

void VarCollider::Awake() {
    if (!col) col = GetComponent<BoxCollider>();
    if (col) {
        originalCenter_ = col->center();
        originalSize_ = col->size();
    }
    Item* item = GetComponent<Item>();
    if (!item) return;
    connected_ = item->SlotConnected.Subscribe([this] {
        // The box may never have been found, or may be gone by the time the event comes.
        if (!col) return;
        col->SetCenter(attachedCenter);
        col->SetSize(attachedSize);
    });
    disconnected_ = item->SlotDisconnected.Subscribe([this] {
        if (!col) return;
        col->SetCenter(originalCenter_);
        col->SetSize(originalSize_);
    });
}

}  // namespace qx::world
