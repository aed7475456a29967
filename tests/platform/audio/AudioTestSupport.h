#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/openal/OpenALBackend.h"

namespace qx::test {

enum class Backend { Null, Loopback };

inline const char* BackendName(Backend b) { return b == Backend::Null ? "Null" : "Loopback"; }

// The back end under test, or null when OpenAL's loopback device is not available here.
inline std::unique_ptr<platform::AudioBackend> MakeBackend(Backend b) {
    if (b == Backend::Null) return std::make_unique<platform::NullAudioBackend>();
    return platform::CreateOpenALBackend(platform::OpenALDevice::Loopback);
}

// A square wave made the way the terminal's beep makes it: one sample at a time from a reader.
struct SquareWave {
    float frequency = 440;
    int sampleRate = 44100;
    float volume = 0.5f;
    int timeIndex = 0;
    long framesRead = 0;
    int reads = 0;
    std::vector<int> positions;  // what the clip's position callback was told

    void Read(std::span<float> data) {
        ++reads;
        for (float& v : data) {
            v = std::sin(static_cast<float>(timeIndex) * 6.2831855f * frequency / static_cast<float>(sampleRate)) >= 0 ? volume : -volume;
            if (++timeIndex >= 2 * sampleRate) timeIndex = 0;
        }
        framesRead += static_cast<long>(data.size());
    }

    std::shared_ptr<platform::AudioClip> Clip(bool stream, int lengthSamples = -1) {
        return platform::AudioClip::Create(
            "Beep", lengthSamples > 0 ? lengthSamples : sampleRate, 1, sampleRate, stream,
            [this](std::span<float> d) { Read(d); }, [this](int p) { positions.push_back(p); });
    }
};

// A clip of one constant value: its mixed level shows the gain it was played with.
inline std::shared_ptr<platform::AudioClip> Constant(const std::string& name, float seconds, float value = 0.5f, int rate = 44100) {
    return platform::AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * rate), value), 1, rate);
}

// Frequency of a wave from its sign changes.
inline double ZeroCrossingHz(const std::vector<float>& samples, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i] >= 0) != (samples[i - 1] >= 0)) ++crossings;
    }
    return samples.empty() ? 0.0 : crossings / 2.0 / (static_cast<double>(samples.size()) / rate);
}

inline double Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace qx::test
