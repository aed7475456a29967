#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/detail/StreamCursor.h"

namespace qx::platform {

// Sound for headless runs: nothing is heard, but playback runs as on a device. Streams are read
// block by block as they are used up (three blocks queued ahead, as the OpenAL back end does), and
// with capture on, the voices are mixed in software so tests can inspect what would be heard.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(int outputRate = 44100);

    const char* name() const override { return "null"; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, double startSeconds, bool loop, const VoiceMix& mix) override;
    void Update(VoiceId voice, const VoiceMix& mix) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    void Stop(VoiceId voice) override;
    void Render(double seconds) override;
    bool SetCapture(bool capture) override;
    std::vector<float> TakeCaptured() override;
    int outputRate() const override { return outputRate_; }

    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceMix mix;
        bool loop = false;
        bool done = false;
        double position = 0;  // frames into the clip (memory clips) or into `pending` (streams)
        std::unique_ptr<detail::StreamCursor> stream;
        std::vector<float> pending;  // streams: the queued blocks, oldest first
    };

    void Queue(Voice& v);
    void Advance(Voice& v, double frames);
    void Mix(Voice& v, double step, std::size_t frames);
    float Fetch(const Voice& v, int channel) const;

    int outputRate_;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> ids_;
    std::vector<VoiceId> stopped_;  // by readers during Render
    bool rendering_ = false;
    bool capture_ = false;
    double outputCarry_ = 0;
    std::vector<float> captured_;
};

}  // namespace qx::platform
