/*
 * A hard enough collision leads to Explode(), which puts the explosion template at the bomb's own
 * pose and destroys the bomb. BoxRemovalBomb destroys the boxes in range first and then hands over
 * to the base.
 */
#include "world/props/Bomb.h"

#include <unordered_set>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace qx::world {

using namespace platform;

void Bomb::OnCollisionEnter(const Collision& collision) {
    // Two knocks in one step reach here twice; it goes off once.
    if (played || collision.impulseMagnitude() < threshold) return;
    played = true;
    Explode();
}

void Bomb::Explode() {
    if (explode) Instantiate(*explode, transform().position(), transform().rotation());
    Destroy(&gameObject());
}

void BoxRemovalBomb::Explode() {
    // A set, because a box with several colliders is found once for each of them.
    std::unordered_set<GameObject*> boxes;
    for (Collider* collider : Physics::OverlapSphere(transform().position(), range)) {
        GameObject& go = collider->gameObject();
        // The tag has to be on the collider's own object; one on its body's object is not looked
        // at.
        if (go.CompareTag("Box")) boxes.insert(&go);
    }
    for (GameObject* box : boxes) Destroy(box);
    Bomb::Explode();
}

}  // namespace qx::world
