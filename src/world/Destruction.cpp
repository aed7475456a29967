/*
 * Breaks an object once, on a hard enough collision or an explosion, and replaces it with debris
 * and a sound. Both triggers end in Break, which calls OnBreak last so that a subclass can add its
 * own effect.
 */
#include "world/Destruction.h"

#include "platform/physics/Collision.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"
#include "ui/SoundManager.h"

namespace qx::world {

using namespace qx::platform;

void Destruction::OnCollisionEnter(const Collision& collision) {
    if (collision.impulseMagnitude() >= force) Break();
}

void Destruction::OnExplosionDamage() { Break(); }

void Destruction::Break() {
    if (played) return;
    // Set before the work starts, so another hit on the same object cannot spawn debris twice.
    played = true;
    Vector3 pos = transform().position();
    Quaternion rot = transform().rotation();
    Destroy(&gameObject());
    if (spawn) {
        if (GameObject* debris = engine().Instantiate(*spawn, pos, rot); debris && destroyTime > 0)
            Destroy(debris, static_cast<float>(destroyTime));
    }
    if (clip) ui::SoundManager::PlayClipAtPoint(clip, pos, 1.0f, 4.0f);
    OnBreak();
}

void Glass::OnBreak() { GameServices::Increment("achievement_glass_smasher", 2, 100); }

}  // namespace qx::world
