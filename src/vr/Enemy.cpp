/*
 * Chases the player by handing the player's position to the navigation agent on every update. Two
 * paths end in Die: Hurt, when health runs out, and CountDown, which ExplosionRange's trigger
 * callbacks start through ExplodeRange. Flash and CountDown are timed sequences that blink the
 * same material colour. isDie and counted_ make death and the drop in the shared count happen once
 * per enemy.
 */
#include "vr/Enemy.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "vr/NavMeshAgent.h"
#include "vr/VirtualWorld.h"

namespace qx::vr {

using namespace qx::platform;

namespace {
constexpr float kEffectLifetime = 2;  // seconds
const Color kRed(1, 0, 0, 1);
const Color kWhite(1, 1, 1, 1);
const Color kBlack(0, 0, 0, 1);
}  // namespace

void Enemy::Awake() {
    if (GameObject* player = GameObject::FindWithTag("Player")) target = &player->transform();
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!source) source = GetComponent<AudioSource>();
    ++count;
    counted_ = true;
}

// Removed along with its level, it is no longer alive either.
void Enemy::OnDestroy() {
    // Already false if Die took this enemy off the count.
    if (counted_) --count;
    counted_ = false;
}

void Enemy::Update() {
    if (agent && target) agent->SetDestination(target->position());
}

void Enemy::Hurt() {
    if (isDie) return;
    health -= static_cast<float>(Random::Range(10, 20));
    if (health <= 0) {
        Die();
        Effect(deadTemplate);
        return;
    }
    if (source && hitSound) source->PlayOneShot(hitSound);
    if (gameObject().activeInHierarchy()) StartSequence(Flash());
}

// Timed from its start, as the countdown is.
Sequence Enemy::Flash() {
    const double start = Time::timeAsDouble();
    for (int step = 0; step < 6; ++step) {
        // Even steps are red and odd ones white, so six steps of 0.1 s end on white after 0.6 s.
        if (mat) mat->SetColor("_LineColor", step % 2 == 0 ? kRed : kWhite);
        co_await Wait(start + 0.1 * (step + 1) - Time::timeAsDouble());
    }
}

void Enemy::Die() {
    if (isDie) return;
    isDie = true;
    Destroy(&gameObject());
    // Taken off at death rather than on removal; clearing the flag keeps OnDestroy from
    // subtracting a second time.
    if (counted_) {
        --count;
        counted_ = false;
    }
}

void Enemy::Effect(const Template* effect) {
    if (!effect) return;
    GameObject* made = engine().Instantiate(*effect, transform().position(), transform().rotation());
    if (made) Destroy(made, kEffectLifetime);
}

void Enemy::ExplodeRange(bool enter) {
    inRange = enter;
    // Starts the countdown once: leaving does not stop it and coming back does not restart it, but
    // inRange decides the damage at the end.
    if (enter && !countDown && !isDie && gameObject().activeInHierarchy()) {
        countDown = true;
        StartSequence(CountDown());
    }
}

float Enemy::ExplosionDamage(float distance) const {
    // Falls linearly to zero at 10 m: with the default multiplier of 200, 5 m gives (1 - 0.5) ×
    // 200 = 100.
    return Mathf::Clamp01(1 - distance / 10) * damageMultiplier;
}

// The steps are timed from the start rather than one after another, so frames that end past a
// step do not add up: the countdown lasts 2 s whatever the frame rate.
Sequence Enemy::CountDown() {
    if (source) source->Play();
    const double start = Time::timeAsDouble();
    for (int step = 0; step < 10; ++step) {
        if (mat) mat->SetColor("_LineColor", step % 2 == 0 ? kBlack : kWhite);
        co_await Wait(start + 0.2 * (step + 1) - Time::timeAsDouble());
    }
    if (mat) mat->SetColor("_LineColor", kWhite);
    // If it was killed while counting down, it ends here without damage or an explosion.
    if (isDie) co_return;
    if (inRange && target) {
        if (VirtualWorld* world = VirtualWorld::Instance()) {
            world->Hurt(ExplosionDamage(glm::distance(transform().position(), target->position())));
        }
    }
    Effect(explodeTemplate);
    Die();
}

void ExplosionRange::OnTriggerEnter(Collider& other) {
    if (enemy && other.CompareTag("Player")) enemy->ExplodeRange(true);
}

void ExplosionRange::OnTriggerExit(Collider& other) {
    if (enemy && other.CompareTag("Player")) enemy->ExplodeRange(false);
}

}  // namespace qx::vr
