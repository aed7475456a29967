#pragma once

namespace qx::platform {

class Engine;

enum class AudioBackendKind {
    Null,      // nothing is heard (headless runs); playback still runs
    Device,    // OpenAL on the default device, or rendered into nothing when the machine has none
    Loopback,  // OpenAL's loopback device driven by the engine's clock (tests, tools)
};

// Gives the engine its sound: the audio module playing through this kind of back end. A kind that
// cannot start falls back to the null back end (and says so in the log).
void InstallAudio(Engine& engine, AudioBackendKind kind);

}  // namespace qx::platform
