#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
}  // namespace qx::platform

namespace qx::component {

// Beside a part's Hardware: a hard enough knock breaks the part for good.
class Breakable : public platform::Component {
public:
    float breakForce = 20;  // N·s of collision impulse
    std::shared_ptr<platform::AudioClip> breakSound;
    platform::Ref<platform::AudioSource> source;  // taken when it starts

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace qx::component
