/*
 * Holds a log that AudioModule fills directly as a friend, from the constructor's AddRecorder
 * until the destructor's RemoveRecorder; the queries here only scan what has gathered so far.
 */
#include "platform/audio/AudioRecorder.h"

#include "platform/core/Log.h"

namespace qx::platform {

AudioRecorder::AudioRecorder(Engine& engine, bool captureSamples)
    : module_(&AudioModule::Of(engine)), capture_(captureSamples) {
    module_->AddRecorder(*this);
    // Stays 0 without capture; SetBackend refreshes it when the output changes.
    if (capture_) sampleRate_ = module_->backend().outputRate();
}

AudioRecorder::~AudioRecorder() {
    if (module_) module_->RemoveRecorder(*this);
}

int AudioRecorder::Count(AudioEvent::Kind kind, std::string_view clip) const {
    int n = 0;
    for (const AudioEvent& e : events_) {
        if (e.kind == kind && e.clip == clip) ++n;
    }
    return n;
}

// The pointer leads into events_, so the next recorded event or Clear may invalidate it.
const AudioEvent* AudioRecorder::Find(AudioEvent::Kind kind, std::string_view clip) const {
    for (const AudioEvent& e : events_) {
        if (e.kind == kind && e.clip == clip) return &e;
    }
    return nullptr;
}

void AudioRecorder::Clear() {
    events_.clear();
    samples_.clear();
}

std::vector<float> AudioRecorder::Channel(int channel) const {
    std::vector<float> out;
    out.reserve(samples_.size() / 2);
    // Samples alternate left and right; the mask keeps the start at 0 or 1.
    for (std::size_t i = static_cast<std::size_t>(channel & 1); i < samples_.size(); i += 2) out.push_back(samples_[i]);
    return out;
}

}  // namespace qx::platform
