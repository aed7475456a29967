/*
 * Polls a key each frame and runs every salvo as a sequence that shoots, waits and shoots again.
 * Salvos are counted rather than flagged, since Fire can start one while another is still running.
 */
#include "world/props/RocketLauncher.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sequence.h"

namespace qx::world {

using namespace platform;

void RocketLauncher::Start() {
    source_ = GetComponent<AudioSource>();
    rb_ = GetComponent<Rigidbody>();
}

void RocketLauncher::Update() {
    if (Input::GetKeyDown(KeyCode::O)) Fire();
}

void RocketLauncher::Fire() { StartSequence(Salvo()); }

Sequence RocketLauncher::Salvo() {
    ++salvos_;
    for (int i = 0; i < times; ++i) {
        Shoot();
        // No wait follows the last shot, so 16 shots one second apart take about 15 seconds.
        if (i + 1 < times) co_await Wait(interval);
    }
    --salvos_;
}

void RocketLauncher::Shoot() {
    // This is the launcher's own up even when a pivot places the rocket, so recoil and thrust stay
    // opposite.
    const Vector3 up = transform().up();
    if (source_ && shootSound) source_->PlayOneShot(shootSound);
    if (rb_) rb_->AddForce(-reactionForce * up, ForceMode::Impulse);
    if (muzzle) muzzle->Play();
    if (!rocketTemplate) return;
    const Transform& from = pivot ? *pivot : transform();
    GameObject* rocket = Instantiate(*rocketTemplate, from.position(), from.rotation());
    if (auto* body = rocket ? rocket->GetComponent<Rigidbody>() : nullptr) body->AddForce(force * up, ForceMode::Impulse);
}

}  // namespace qx::world
