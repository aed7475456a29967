#pragma once

// Fitting parts as a player's drop does, on a test world.

#include "component/Connector.h"
#include "component/Slot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "world/Item.h"

namespace qx::test {

// Puts a loose item into a slot's volume, where and as the slot would hold it, and runs the game
// until the slot takes it (1 s at most). The item first leaves every volume it may be resting in,
// so that it arrives afresh.
inline bool Insert(World& world, world::Item& item, component::Slot& slot) {
    if (item.GetComponent<component::Connector>()) return false;  // held, or just freed
    auto* body = item.GetComponent<platform::Rigidbody>();
    auto put = [&](platform::Vector3 p) {
        item.transform().SetPositionAndRotation(p, slot.HeldRotation());
        if (body) {
            body->SetVelocity(platform::Vector3(0));
            body->SetAngularVelocity(platform::Vector3(0));
        }
    };
    put(slot.HeldPosition(item) + platform::Vector3(0, 100, 0));
    world.Advance(0.04);
    put(slot.HeldPosition(item));
    for (double t = 0; t < 1.0; t += 1.0 / 60.0) {
        world.Frame();
        if (slot.isUsing && slot.attachedItem == &item) return true;
    }
    return false;
}

// The removal tool on a fitted part.
inline void Pull(world::Item& item) {
    if (auto* connector = item.GetComponent<component::Connector>()) connector->Break();
}

}  // namespace qx::test
