/*
 * Passes trigger contacts on as events only when IsPlayer() accepts the collider, so listeners
 * need no test of their own.
 */
#include "world/Trigger.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace qx::world {

using namespace qx::platform;

bool Trigger::IsPlayer(const Collider& collider) {
    if (collider.gameObject().CompareTag(kPlayerTag)) return true;
    // An untagged child collider still counts when the body it is attached to is tagged.
    const Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().CompareTag(kPlayerTag);
}

void Trigger::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) triggerEnter.Raise(other);
}

void Trigger::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) triggerExit.Raise(other);
}

}  // namespace qx::world
