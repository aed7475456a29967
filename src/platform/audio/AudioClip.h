#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qx::platform {

// A sound: PCM samples held in memory, or a stream whose samples a reader callback produces as the
// sound system needs them. Samples are floats from -1 to 1, interleaved by channel. Shared by the
// sources that play it; immutable in shape (channels, rate, length) once made.
class AudioClip {
public:
    // Fills the whole span (frames × channels samples) with the next samples of the stream.
    using PCMReaderCallback = std::function<void(std::span<float> data)>;
    // The stream is about to be read from this frame on (at start and at every loop).
    using PCMSetPositionCallback = std::function<void(int position)>;

    // lengthSamples is in frames (one sample per channel). A clip that is not streamed but has a
    // reader is filled once by it now; a streamed clip keeps the reader and is read during playback.
    // Bad shapes (no channels, a rate or length of zero or less) give a silent clip of one frame.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream, PCMReaderCallback reader = {},
                                             PCMSetPositionCallback setPosition = {});
    // A clip holding these samples (interleaved; a trailing partial frame is dropped).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int samples() const { return samples_; }      // frames
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return static_cast<double>(samples_) / frequency_; }
    bool stream() const { return stream_; }
    // A number no other clip of this run has: back ends key their buffers by it.
    std::uint64_t id() const { return id_; }

    // Copies samples starting at frame offsetSamples (wrapping at the end); false for streams.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Overwrites samples from frame offsetSamples (clipped at the end); false for streams.
    bool SetData(std::span<const float> data, int offsetSamples);
    // The samples of a clip in memory (empty for streams).
    const std::vector<float>& data() const { return data_; }
    // Changes with every SetData, so back ends know to upload the samples again.
    std::uint64_t version() const { return version_; }

    // For back ends: the stream's callbacks.
    void Read(std::span<float> data) const;
    void SetPosition(int frame) const;
    bool hasSetPosition() const { return static_cast<bool>(setPosition_); }

    AudioClip(std::string name, int lengthSamples, int channels, int frequency, bool stream);

private:
    std::string name_;
    int samples_;
    int channels_;
    int frequency_;
    bool stream_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<float> data_;
    PCMReaderCallback reader_;
    PCMSetPositionCallback setPosition_;
    mutable bool readerFailed_ = false;  // logged once, not once a block
};

}  // namespace qx::platform
