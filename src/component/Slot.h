#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class BoxCollider;
class MeshRenderer;
class Transform;
}  // namespace qx::platform
namespace qx::world {
class Item;
}

namespace qx::component {

// A trigger volume on a host (a case, a board, a bay) that snaps a matching item into place and
// holds it with a breakable fixed joint. The slot's object carries the volume (a trigger box) and
// nothing else that reports triggers: every trigger entry it hears is an arrival at that box.
//
// An item arriving is taken when the slot is empty, the arriving collider carries the tag
// `target`, its object is an Item that carries no Connector (it was not freed from a slot during
// the last second), and its code passes IsMatch. Holding ends through the item's Connector
// (removal tool, joint break) or UnPlug.
class Slot : public platform::Component {
public:
    std::string target;                 // tag an arriving collider must carry
    std::vector<std::uint8_t> matches;  // accepted compatibility codes; empty accepts every code
    platform::Ref<platform::Transform> insertPos;  // where a held item sits; the slot's own transform when unset
    float breakForce = 200;             // N, for the holding joint of an item that is not glued
    bool setParent = true;              // the held item becomes a child of insertPos
    std::shared_ptr<platform::AudioClip> plug, unplug;  // either may be absent
    bool preparing = true;              // during the slot's first second: insertions are silent
    bool isUsing = false;
    platform::Ref<platform::Transform> attachedTransform;
    platform::Ref<world::Item> attachedItem;
    platform::Ref<platform::MeshRenderer> hintRenderer;

    bool IsMatch(std::uint8_t code) const;
    virtual void SetComponent(world::Item& item);
    // Lets the held item go logically; the caller clears isUsing and the joint.
    virtual void RemoveComponent();
    // Frees the held item, if any, as the removal tool does.
    void UnPlug();

    void EnableHint();
    void ShowHint(bool show);

    // The trigger box of the slot (on its own object), or null.
    platform::BoxCollider* Volume() const;
    // The middle of that box in the world: where a part dropped into the slot arrives.
    platform::Vector3 VolumeCentre() const;
    platform::Transform& InsertPoint() const;
    // Where this slot holds an item: insertPos's point at the item's slotOffset, turned as insertPos.
    platform::Vector3 HeldPosition(const world::Item& item) const;
    platform::Quaternion HeldRotation() const;
    // The held item's object was destroyed: the slot lets go of it on its next frame.
    void HeldItemLost();

    void Awake() override;
    void OnTriggerEnter(platform::Collider& col) override;

protected:
    // The held item vanished without being removed: forget it.
    virtual void ForgetLostItem();
};

}  // namespace qx::component
