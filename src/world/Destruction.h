#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "world/IExplosionDamageHandler.h"

namespace qx::platform {
class AudioClip;
class Template;
}  // namespace qx::platform

namespace qx::world {

// An object that shatters into debris when hit hard enough or caught in an explosion.
class Destruction : public platform::Component, public IExplosionDamageHandler {
public:
    const platform::Template* spawn = nullptr;  // the debris
    std::shared_ptr<platform::AudioClip> clip;
    float force = 10;    // collision impulse, newton-seconds
    int destroyTime = 10;  // seconds until the debris goes; never when 0 or less
    bool played = false;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnExplosionDamage() override;
    // Acts once: the object goes, its debris comes, the sound plays.
    void Break();

protected:
    virtual void OnBreak() {}
};

// Glass: shattering it counts towards the glass-smashing achievement.
class Glass : public Destruction {
protected:
    void OnBreak() override;
};

}  // namespace qx::world
