#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace qx::platform

namespace qx::world {

// Clatters when it hits something fast enough: louder the faster, with an optional puff along
// the contact's normal.
class Impact : public platform::Component {
public:
    float impactThreshold = 10;  // relative speed, m/s
    float volumeMultiplier = 0.02f;
    std::shared_ptr<platform::AudioClip> impactSound;
    platform::Ref<platform::ParticleSystem> particle;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Ref<platform::AudioSource> source_;
};

}  // namespace qx::world
