#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qx::content {

// The game's sounds, made by the synthesiser the first time they are asked for and kept after
// that: nothing is recorded or downloaded. Every sound is the same on every run. Names:
//   "Click", "Beep", "Typing", "FanHum" (loops), "DoorBell", "CashRegister", "Explosion",
//   "FootstepConcrete1".."4", "FootstepSnow1".."4", "PowerOn", "ErrorBuzz", "Alert", "Shutdown",
//   "Plug", "Unplug", "Shatter", "LiftHum" (loops), "LiftStart", "LiftStop", "Portal", "Printer",
//   "InkRefill".
class SoundLibrary {
public:
    // The clip of that name, or null (and a warning) for a name the library does not make.
    static std::shared_ptr<platform::AudioClip> Get(std::string_view name);
    static std::vector<std::string> Names();
    // Made to be played looping ("FanHum", "LiftHum").
    static bool IsLoop(std::string_view name);
    // The footstep variants, for the player's footstep lists (at least two each).
    static std::vector<std::shared_ptr<platform::AudioClip>> ConcreteFootsteps();
    static std::vector<std::shared_ptr<platform::AudioClip>> SnowFootsteps();

    // Makes the samples afresh, bypassing the cache (empty for an unknown name).
    static std::vector<float> Synthesize(std::string_view name);
    static constexpr int kSampleRate = 44100;
    static constexpr int kFootstepVariants = 4;
};

}  // namespace qx::content
