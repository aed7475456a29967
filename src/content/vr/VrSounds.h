#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace qx::platform {
class AudioClip;
}

namespace qx::content {

// The level's own synthesised sounds, made once and kept: "VR Hit" (a tap landing on an enemy),
// "VR Countdown" (an enemy's 2 s of beeps before it blows up), "VR Derez" (an enemy breaking up),
// "VR Pickup" (the bitcoin). Null (and a warning) for another name.
std::shared_ptr<platform::AudioClip> VrSound(std::string_view name);
std::vector<float> SynthesizeVrSound(std::string_view name);

}  // namespace qx::content
