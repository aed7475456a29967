/*
 * Sets the velocity of non-kinematic bodies for as long as they stay in the trigger and, with
 * ignore on, keeps what enters on another layer until it has left. check_ counts the colliders
 * inside per object, so enters and exits have to pair up.
 */
#include "world/props/AddForce.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"

namespace qx::world {

using namespace platform;

namespace {

// The layer things pass through the field on; named here the first time a field needs it.
int CrossLayer() {
    constexpr int kCross = 9;
    int layer = LayerMask::NameToLayer("Cross");
    if (layer < 0) {
        Layers::SetName(kCross, "Cross");
        layer = kCross;
    }
    return layer;
}

GameObject& BodyObject(Collider& collider) {
    // Colliders of one body share its object, and so share one count.
    Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

void AddForce::OnTriggerEnter(Collider& other) {
    if (!ignore) return;
    GameObject& go = BodyObject(other);
    // A body with three colliders counts up to 3 but changes layer only at the first.
    if (++check_[&go] == 1) go.SetLayer(CrossLayer());
}

void AddForce::OnTriggerStay(Collider& other) {
    // The velocity is set, not added to, so speed does not build up during a long stay.
    if (Rigidbody* body = other.attachedRigidbody(); body && !body->isKinematic()) body->SetVelocity(velocity);
}

void AddForce::OnTriggerExit(Collider& other) {
    if (!ignore) return;
    GameObject& go = BodyObject(other);
    auto it = check_.find(&go);
    // What entered while ignore was off has no count, and its layer is left alone.
    if (it == check_.end()) return;
    if (--it->second > 0) return;
    check_.erase(it);
    go.SetLayer(Layers::kDefault);
}

int AddForce::InsideCount(const GameObject& go) const {
    auto it = check_.find(const_cast<GameObject*>(&go));
    return it == check_.end() ? 0 : it->second;
}

}  // namespace qx::world
