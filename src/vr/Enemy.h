#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Material;
class Template;
class Transform;
}  // namespace qx::platform

namespace qx::vr {

class NavMeshAgent;

// One chasing enemy: it follows the player over the level's navigation mesh, flashes when hit,
// and once the player comes within its explosion range counts down for 2 s and blows up.
class Enemy : public platform::Component {
public:
    static inline int count = 0;  // enemies alive

    float health = 100;
    float damageMultiplier = 200;  // damage dealt to a player at zero distance

    platform::Ref<platform::Transform> target;
    platform::Ref<NavMeshAgent> agent;
    std::shared_ptr<platform::Material> mat;  // colour property "_LineColor"
    platform::Ref<platform::AudioSource> source;
    std::shared_ptr<platform::AudioClip> hitSound;
    const platform::Template* deadTemplate = nullptr;
    const platform::Template* explodeTemplate = nullptr;

    bool inRange = false;
    bool countDown = false;
    bool isDie = false;

    // A tap: a random 10 to 19 off its health; dies at or below 0, flashes red otherwise.
    void Hurt();
    void Die();
    // The player came into (true) or left (false) the explosion range.
    void ExplodeRange(bool enter);

    // What a countdown that finishes at `distance` metres from the player takes off the player.
    float ExplosionDamage(float distance) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Sequence Flash();
    platform::Sequence CountDown();
    void Effect(const platform::Template* effect);

    bool counted_ = false;
};

// On the trigger volume around an enemy: tells it when the player enters and leaves.
class ExplosionRange : public platform::Component {
public:
    platform::Ref<Enemy> enemy;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace qx::vr
