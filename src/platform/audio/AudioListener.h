#pragma once

#include "platform/scene/Component.h"

namespace qx::platform {

// The ears of the scene, usually on the player's camera: positional sounds are heard from its
// position and turned with its rotation. With several, the one enabled last hears; with none,
// sounds are heard from the world's origin facing +Z.
class AudioListener final : public Component {
public:
    // The master volume of all sound, 0 to 1 (the game stores it as the setting "Volume").
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qx::platform
