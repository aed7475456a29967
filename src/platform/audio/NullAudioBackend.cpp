/*
 * Plays voices without a device, moving their positions on and, when capture is on, mixing them to
 * interleaved stereo in captured_. A clip in memory is read straight from its samples, with the
 * position counted in clip frames. A stream reads ahead into pending, and its position counts from
 * the front of that queue. Finished voices are only marked done: they stay in voices_ until Stop
 * removes them, and a Seek can revive them. Render may run reader callbacks, so removal is put off
 * while rendering_ is set.
 */
#include "platform/audio/NullAudioBackend.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace qx::platform {
namespace {
constexpr int kBlock = kAudioStreamBlockFrames;
}

NullAudioBackend::NullAudioBackend(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

AudioBackend::VoiceId NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, double startSeconds, bool loop,
                                              const VoiceMix& mix) {
    if (!clip) return 0;
    VoiceId id = next_++;
    // Start returns 0 for no voice, so the counter skips it when it wraps.
    if (next_ == 0) next_ = 1;
    Voice& v = voices_[id];
    v.clip = clip;
    v.mix = mix;
    v.loop = loop;
    if (clip->stream()) {
        v.stream = std::make_unique<detail::StreamCursor>(clip, startSeconds, loop);
        // Fills the queue ahead, so the reader may already run inside Start.
        for (int i = 0; i < kAudioStreamBlocks; ++i) Queue(v);
    } else {
        v.position = std::clamp(startSeconds, 0.0, clip->lengthSeconds()) * clip->frequency();
    }
    return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceMix& mix) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.mix = mix;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.loop = loop;
    if (it->second.stream) it->second.stream->SetLoop(loop);
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (rendering_) return;  // readers do not seek
    v.done = false;
    if (v.stream) {
        // A stream has no way back: start reading again from the new place, as a device would.
        v.stream = std::make_unique<detail::StreamCursor>(v.clip, seconds, v.loop);
        v.pending.clear();
        v.position = 0;
        for (int i = 0; i < kAudioStreamBlocks; ++i) Queue(v);
    } else {
        v.position = std::clamp(seconds, 0.0, v.clip->lengthSeconds()) * v.clip->frequency();
    }
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (rendering_) {
        // A reader stopping a voice mid-read: silence it now, free it after the walk.
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.done = true;
        // Render still holds a reference to a voice, which an erase now could leave dangling.
        stopped_.push_back(voice);
        return;
    }
    voices_.erase(voice);
}

void NullAudioBackend::Queue(Voice& v) {
    if (v.stream->ended()) return;
    const std::size_t channels = static_cast<std::size_t>(v.clip->channels());
    const std::size_t at = v.pending.size();
    // Makes room for a whole block, then trims to the frames really read: 100 frames of a stereo
    // clip leave 200 floats.
    v.pending.resize(at + kBlock * channels);
    int n = v.stream->Read(std::span<float>(v.pending).subspan(at));
    v.pending.resize(at + static_cast<std::size_t>(n) * channels);
}

void NullAudioBackend::Advance(Voice& v, double frames) {
    v.position += frames;
    const double length = v.clip->samples();
    if (!v.stream) {
        if (v.position >= length) {
            if (v.loop) {
                // Keeps the fraction beyond the end: at length 1000, position 1000.4 becomes 0.4.
                v.position = std::fmod(v.position, length);
            } else {
                v.done = true;
            }
        }
        return;
    }
    const std::size_t channels = static_cast<std::size_t>(v.clip->channels());
    // A block played to its end is handed back and refilled with the next one.
    while (v.position >= kBlock && v.pending.size() >= kBlock * channels) {
        v.pending.erase(v.pending.begin(), v.pending.begin() + static_cast<std::ptrdiff_t>(kBlock * channels));
        // The front of the queue moved by one block, so the position moves back by as much to stay
        // on the same frame.
        v.position -= kBlock;
        Queue(v);
    }
    // Running past the queue is the end only when the stream has no more to give; otherwise the
    // voice stays alive and Fetch returns silence.
    if (v.position >= static_cast<double>(v.pending.size() / channels) && v.stream->ended()) v.done = true;
}

float NullAudioBackend::Fetch(const Voice& v, int channel) const {
    const int channels = v.clip->channels();
    const std::vector<float>& samples = v.stream ? v.pending : v.clip->data();
    const long frames = static_cast<long>(samples.size() / static_cast<std::size_t>(channels));
    if (frames == 0) return 0;
    long i = static_cast<long>(v.position);
    float t = static_cast<float>(v.position - static_cast<double>(i));
    auto at = [&](long f) -> float {
        if (f >= frames) {
            // For a stream the next frame may not be queued yet, and a clip that does not loop
            // fades towards zero after its last frame.
            if (v.stream || !v.loop) return 0.0f;
            f %= frames;
        }
        return samples[static_cast<std::size_t>(f * channels + channel)];
    };
    // Interpolates between neighbouring frames: position 2.25 gives frame 2 plus a quarter of the
    // step to frame 3.
    return at(i) + (at(i + 1) - at(i)) * t;
}

void NullAudioBackend::Mix(Voice& v, double step, std::size_t frames) {
    // Constant-power panning by how far the sound lies to the right.
    const float x = std::clamp(v.mix.direction.x, -1.0f, 1.0f);
    // Maps -1..1 to 0..π/2. Straight ahead gives π/4 and about 0.707 on both sides; fully left
    // gives 1 and 0. Stereo clips keep their own balance and take only the gain.
    const float angle = (x + 1.0f) * 0.25f * 3.14159265f;
    const bool mono = v.clip->channels() == 1;
    const float gainL = v.mix.gain * (mono ? std::cos(angle) : 1.0f);
    const float gainR = v.mix.gain * (mono ? std::sin(angle) : 1.0f);
    // Points at the stretch Render has just appended, where the voices add up.
    float* out = captured_.data() + captured_.size() - frames * 2;
    for (std::size_t i = 0; i < frames && !v.done; ++i) {
        out[2 * i] += gainL * Fetch(v, 0);
        out[2 * i + 1] += gainR * Fetch(v, mono ? 0 : 1);
        Advance(v, step);
    }
}

void NullAudioBackend::Render(double seconds) {
    // Written this way round so that NaN is refused too.
    if (!(seconds > 0)) return;
    std::size_t frames = 0;
    if (capture_) {
        double exact = seconds * outputRate_ + outputCarry_;
        frames = static_cast<std::size_t>(exact);
        // The fraction goes to the next call so the output keeps pace with time: 0.0167 s at 44100
        // Hz is 736.47 frames, giving 736 now and 0.47 carried over.
        outputCarry_ = exact - static_cast<double>(frames);
        captured_.resize(captured_.size() + frames * 2, 0.0f);
    }
    // Readers are the game's code and may start or stop voices: walk a copy of the ids.
    ids_.clear();
    for (const auto& [id, v] : voices_) ids_.push_back(id);
    rendering_ = true;
    for (VoiceId id : ids_) {
        // Looked up afresh for each id, as a voice from the copied list need not exist any more;
        // voices started during the walk wait for the next render.
        auto it = voices_.find(id);
        if (it == voices_.end()) continue;
        Voice& v = it->second;
        if (v.done || v.mix.paused) continue;
        const double rate = static_cast<double>(v.mix.pitch) * v.clip->frequency();
        if (capture_) {
            // The step is in clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5
            // for each frame at 44100 Hz.
            Mix(v, rate / outputRate_, frames);
        } else {
            Advance(v, rate * seconds);
        }
    }
    rendering_ = false;
    for (VoiceId id : stopped_) voices_.erase(id);
    stopped_.clear();
}

bool NullAudioBackend::SetCapture(bool capture) {
    capture_ = capture;
    outputCarry_ = 0;
    // Switching off drops samples that nobody has taken yet.
    if (!capture) captured_.clear();
    return true;
}

std::vector<float> NullAudioBackend::TakeCaptured() {
    std::vector<float> out;
    // Swapping hands the buffer over without a copy and leaves captured_ empty for the next
    // render.
    out.swap(captured_);
    return out;
}

}  // namespace qx::platform
