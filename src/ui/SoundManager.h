#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace qx::platform

namespace qx::ui {

// The game's sound player: flat sounds through its own output, positioned sounds anywhere.
class SoundManager : public platform::Component {
public:
    // The one set when it awoke; null once it is gone.
    static SoundManager* Instance() { return instance_; }

    platform::Ref<platform::AudioSource> mainSource;

    void PlayOneShot(std::shared_ptr<platform::AudioClip> clip);
    // A temporary object "One shot audio" at `position` plays the clip in 3D and is removed after
    // the clip's length in game time (its length × the time scale, with a time scale below 0.01
    // counting as 0.01). Returns the object.
    static platform::GameObject* PlayClipAtPoint(std::shared_ptr<platform::AudioClip> clip, platform::Vector3 position,
                                                 float volume = 1.0f, float minDistance = 1.0f);

    void Awake() override;
    ~SoundManager() override;

private:
    inline static SoundManager* instance_ = nullptr;
};

}  // namespace qx::ui
