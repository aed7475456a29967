/*
 * Looks up its audio source at start, then answers each collision at or above a speed threshold
 * with sound and particles, whichever are set.
 */
#include "world/props/Impact.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace qx::world {

using namespace platform;

void Impact::Start() { source_ = GetComponent<AudioSource>(); }

void Impact::OnCollisionEnter(const Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    if (speed < impactThreshold) return;
    if (source_) {
        // At the default 0.02, a hit at 10 m/s sets volume 0.2 and one at 50 sets 1.
        source_->SetVolume(speed * volumeMultiplier);
        if (impactSound) source_->PlayOneShot(impactSound);
    }
    if (particle) {
        if (collision.contactCount() > 0) particle->transform().SetRotation(LookRotation(collision.GetContact(0).normal));
        particle->Play();
    }
}

}  // namespace qx::world
