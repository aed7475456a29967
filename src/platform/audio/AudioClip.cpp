/*
 * Builds and serves interleaved PCM samples. The constructor settles the shape, and a clip in
 * memory then keeps data_ at exactly frames × channels floats, which GetData and SetData rely on
 * for their bounds. Create attaches the callbacks: a clip in memory uses them once and lets them
 * go, while a stream keeps them for Read and SetPosition and leaves data_ empty.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace qx::platform {
namespace {
// Not atomic, so ids stay unique only while clips are made by one thread at a time.
std::uint64_t g_nextClipId = 1;
}

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency, bool stream)
    : name_(std::move(name)),
      samples_(lengthSamples),
      channels_(channels),
      frequency_(frequency),
      stream_(stream),
      id_(g_nextClipId++) {
    // At least one frame keeps the modulo in GetData from dividing by zero; a positive rate does
    // the same for lengthSeconds.
    if (channels_ < 1 || channels_ > 2 || frequency_ <= 0 || samples_ <= 0) {
        Log::Warning("AudioClip \"" + name_ + "\": needs 1 or 2 channels and a positive rate and length; made silent");
        channels_ = 1;
        frequency_ = frequency_ > 0 ? frequency_ : 44100;
        samples_ = 1;
        stream_ = false;
    }
    if (!stream_) data_.assign(static_cast<std::size_t>(samples_) * channels_, 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream, PCMReaderCallback reader,
                                             PCMSetPositionCallback setPosition) {
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency, stream);
    if (clip->stream_ && !reader) {
        Log::Warning("AudioClip \"" + clip->name_ + "\": a streamed clip needs a reader; it plays silence");
    }
    clip->reader_ = std::move(reader);
    clip->setPosition_ = std::move(setPosition);
    if (!clip->stream_ && clip->reader_) {
        // The position goes first, so that a reader which keeps its own place starts from frame 0.
        if (clip->setPosition_) clip->setPosition_(0);
        clip->reader_(clip->data_);
        clip->reader_ = {};
        clip->setPosition_ = {};
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int frequency) {
    int ch = channels == 2 ? 2 : 1;
    int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(ch));
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, ch, frequency, false);
    // An empty vector gives 0 frames, which the constructor turns into 1 silent frame; the shapes
    // then differ and its own buffer stays.
    if (clip->samples_ == frames && clip->channels_ == ch) {
        samples.resize(static_cast<std::size_t>(frames) * ch);
        clip->data_ = std::move(samples);
    }
    return clip;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (stream_) return false;
    const std::size_t total = data_.size();
    // The double modulo also wraps negative offsets: with 10 stereo frames, -3 becomes frame 7 and
    // so index 14.
    std::size_t at = static_cast<std::size_t>(((offsetSamples % samples_) + samples_) % samples_) * channels_;
    for (float& v : data) {
        v = data_[at];
        if (++at == total) at = 0;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (stream_ || offsetSamples < 0 || offsetSamples >= samples_) return false;
    std::size_t at = static_cast<std::size_t>(offsetSamples) * channels_;
    std::size_t n = std::min(data.size(), data_.size() - at);
    std::copy_n(data.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(at));
    ++version_;
    return true;
}

void AudioClip::Read(std::span<float> data) const {
    if (reader_) {
        try {
            reader_(data);
            return;
        } catch (const std::exception& e) {
            if (!readerFailed_) Log::Error("AudioClip \"" + name_ + "\": the reader failed: " + e.what());
            readerFailed_ = true;
        }
    }
    // Reached without a reader or after it threw; silence also covers whatever it wrote before
    // throwing.
    std::fill(data.begin(), data.end(), 0.0f);
}

void AudioClip::SetPosition(int frame) const {
    if (setPosition_) setPosition_(frame);
}

}  // namespace qx::platform
