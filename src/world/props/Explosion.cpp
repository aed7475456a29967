/*
 * Does its work once, in Start(): it damages the handlers within damageRange, pushes the bodies
 * within range, shakes the player's camera and destroys itself two seconds later. Damage is dealt
 * before the push.
 */
#include "world/props/Explosion.h"

#include <unordered_set>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "world/IExplosionDamageHandler.h"
#include "world/Player.h"

namespace qx::world {

using namespace platform;

void Explosion::Start() {
    const Vector3 at = transform().position();
    // An object with several colliders in range is damaged and pushed once.
    std::unordered_set<IExplosionDamageHandler*> damaged;
    for (Collider* collider : Physics::OverlapSphere(at, damageRange)) {
        for (IExplosionDamageHandler* handler : collider->gameObject().GetComponents<IExplosionDamageHandler>()) {
            if (damaged.insert(handler).second) handler->OnExplosionDamage();
        }
    }
    std::unordered_set<Rigidbody*> pushed;
    // A second query, because the two radii are independent: with damageRange 3 and range 10, a
    // body 5 m away is pushed but not damaged.
    for (Collider* collider : Physics::OverlapSphere(at, range)) {
        Rigidbody* body = collider->attachedRigidbody();
        // Colliders without a body are skipped, and insert() reports false for a body already
        // pushed through another collider.
        if (body && pushed.insert(body).second) body->AddExplosionForce(explosionForce, at, range, 1, ForceMode::Impulse);
    }
    if (Player* player = Player::Instance()) player->ShakeCamera();
    Destroy(&gameObject(), 2);
}

}  // namespace qx::world
