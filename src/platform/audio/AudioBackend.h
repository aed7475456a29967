#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace qx::platform {

class AudioClip;

// How one voice sounds this frame. The audio module works out distance attenuation, the 2D/3D
// blend, volumes and master volume itself, so every back end sounds the same; a back end only
// pans by direction.
struct VoiceMix {
    float gain = 1;                    // 0 and up, everything included
    float pitch = 1;                   // 0 to 3; 0 holds the sound where it is
    Vector3 direction{0, 0, 1};        // towards the sound, in the listener's frame (+Z ahead), unit length
    bool paused = false;
};

// Where sound goes: a device, the loopback renderer, or nowhere. One voice is one playing of a
// clip (a source's clip or one of its one-shots). Called on the main thread only; the audio module
// calls Start/Update/Stop as sources change, then Render once per frame.
class AudioBackend {
public:
    using VoiceId = std::uint32_t;  // 0 is no voice

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts at startSeconds into the clip. Returns 0 when the back end cannot play it (out of voices).
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, double startSeconds, bool loop, const VoiceMix& mix) = 0;
    virtual void Update(VoiceId voice, const VoiceMix& mix) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Once per frame, after the voices were updated: seconds of sound have been heard since the last
    // call. Streams are refilled here.
    virtual void Render(double seconds) = 0;

    // The mixed output since capture began, interleaved stereo at outputRate(), for tests and tools.
    // Back ends that cannot capture return false and leave the samples empty.
    virtual bool SetCapture(bool capture) = 0;
    virtual std::vector<float> TakeCaptured() = 0;
    virtual int outputRate() const = 0;
};

// Frames per block read from a streamed clip; each streamed voice keeps three blocks queued.
inline constexpr int kAudioStreamBlockFrames = 2048;
inline constexpr int kAudioStreamBlocks = 3;

}  // namespace qx::platform
