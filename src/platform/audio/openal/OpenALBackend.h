#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace qx::platform {

enum class OpenALDevice {
    // The machine's default output; without one, the loopback device rendering into nothing, so
    // that playback (and the reading of streams) goes on exactly as it would with a speaker.
    Default,
    // The loopback device only, rendered with the engine's clock each frame: deterministic, needs no
    // sound hardware, and can capture the mixed output.
    Loopback,
};

// Sound through OpenAL Soft. Null when OpenAL cannot start at all (no loopback either).
std::unique_ptr<AudioBackend> CreateOpenALBackend(OpenALDevice device, int loopbackRate = 44100);

}  // namespace qx::platform
