#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Rigidbody;
class Template;
}  // namespace qx::platform

namespace qx::world {

// The key O fires a salvo of rockets, one every `interval` seconds, each kicking the launcher back.
class RocketLauncher : public platform::Component {
public:
    platform::Ref<platform::ParticleSystem> muzzle;
    const platform::Template* rocketTemplate = nullptr;  // a rigid body
    platform::Ref<platform::Transform> pivot;            // where rockets leave
    int times = 16;
    float interval = 1;
    float force = 1;
    float reactionForce = 1;
    std::shared_ptr<platform::AudioClip> shootSound;

    void Start() override;
    void Update() override;
    void Fire();
    bool Firing() const { return salvos_ > 0; }

private:
    platform::Sequence Salvo();
    void Shoot();

    platform::Ref<platform::AudioSource> source_;
    platform::Ref<platform::Rigidbody> rb_;
    int salvos_ = 0;
};

}  // namespace qx::world
