#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioModule.h"

namespace qx::platform {

class Engine;

// Records what the engine's sound does while it lives: every voice started, stopped or played to
// its end, and, when asked, the mixed output (interleaved stereo at sampleRate()). Tests assert on it.
class AudioRecorder {
public:
    explicit AudioRecorder(Engine& engine, bool captureSamples = false);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<AudioEvent>& events() const { return events_; }
    int Count(AudioEvent::Kind kind, std::string_view clip) const;
    // The first event of this kind for this clip, or null.
    const AudioEvent* Find(AudioEvent::Kind kind, std::string_view clip) const;
    void Clear();

    bool capturing() const { return capture_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    // The left (channel 0) or right (1) samples on their own.
    std::vector<float> Channel(int channel) const;

private:
    friend class AudioModule;

    AudioModule* module_;  // null once the engine is gone
    bool capture_;
    int sampleRate_ = 0;
    std::vector<AudioEvent> events_;
    std::vector<float> samples_;
};

}  // namespace qx::platform
