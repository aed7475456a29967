/*
 * Plays voices through OpenAL, either on the default sound device or on a loopback device whose
 * output is pulled by Render. Memory clips are converted once into buffers that voices share;
 * streamed clips each get their own small queue, which Render refills through a StreamCursor.
 * Reading a stream runs outside code that may call back into the backend, so stops made during a
 * refill are put off until it is over. The factory at the end tries the default device first when
 * asked to, then falls back to loopback, and returns null if both fail.
 */
#include "platform/audio/openal/OpenALBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/StreamCursor.h"
#include "platform/core/Log.h"

namespace qx::platform {
namespace {

constexpr int kBlock = kAudioStreamBlockFrames;
// Loopback renders in slices this long, refilling streams between them, so a long frame cannot
// drain a stream's queue mid-render.
constexpr int kRenderSlice = 1024;
// Counted in calls to Render, not in sample frames.
constexpr std::uint64_t kSweepEveryFrames = 300;

// The version is part of the key so that a clip whose samples changed gets a new buffer, while
// voices already playing the old samples keep theirs.
struct BufferKey {
    std::uint64_t clip;
    std::uint64_t version;
    friend bool operator<(const BufferKey& a, const BufferKey& b) {
        return a.clip != b.clip ? a.clip < b.clip : a.version < b.version;
    }
};

// The weak pointer keeps the cache from holding a clip alive. A buffer may stay here with no
// users, ready for the next Start of the same clip.
struct CachedBuffer {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
    int users = 0;
};

// A voice has either a stream with its own buffers or a key into the shared ones, and whether
// stream is set decides which of the two gets freed.
struct Voice {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;
    VoiceMix mix;
    bool loop = false;
    BufferKey key{0, 0};  // memory clips: the buffer in use
    std::unique_ptr<detail::StreamCursor> stream;
    ALuint streamBuffers[kAudioStreamBlocks] = {};
    bool stopping = false;  // stopped by a reader during a refill; freed after it
};

ALenum FormatOf(const AudioClip& clip) { return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

void ToPcm16(std::span<const float> in, std::vector<std::int16_t>& out) {
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // NaN passes through clamp unchanged and has no integer value to round to, so it becomes
        // silence first. Scaling by 32767 keeps both ends in range: -1 gives -32767, and 0.5 gives
        // 16384.
        float v = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
}

class OpenALBackend final : public AudioBackend {
public:
    // Takes over the device and context, which the destructor closes. The render function is null
    // for a real device, where Render returns before it would be called.
    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback, int rate, LPALCRENDERSAMPLESSOFT render)
        : device_(device), context_(context), loopback_(loopback), rate_(rate), render_(render) {}

    ~OpenALBackend() override {
        MakeCurrent();
        // Stop erases from voices_, so the ids are copied before the walk. Voices go before the
        // cached buffers because OpenAL refuses to delete a buffer that a source still holds.
        std::vector<VoiceId> ids;
        for (auto& [id, v] : voices_) ids.push_back(id);
        for (VoiceId id : ids) Stop(id);
        for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    int outputRate() const override { return rate_; }

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, double startSeconds, bool loop, const VoiceMix& mix) override {
        if (!clip) return 0;
        MakeCurrent();
        // Clears any older error, so that the check below speaks only for alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedVoices_) Log::Warning("audio: out of OpenAL sources; some sounds are not heard");
            warnedVoices_ = true;
            return 0;
        }
        // Zero means that no voice was started, so the counter skips it when it wraps.
        VoiceId id = next_++;
        if (next_ == 0) next_ = 1;
        Voice& v = voices_[id];
        v.source = source;
        v.clip = clip;
        v.loop = loop;
        v.mix = mix;
        // Distance and direction are worked out by the audio module; OpenAL pans and mixes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Without rolloff the position sets only the panning; loudness comes from the gain alone.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        Apply(v);
        if (clip->stream()) {
            StartStream(v, startSeconds);
        } else {
            v.key = Acquire(clip);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[v.key].buffer));
            alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(startSeconds, 0.0, clip->lengthSeconds())));
        }
        // Playing comes last, once the samples, offset and mix are in place. A voice started
        // paused is left unplayed until Update sees the pause lifted.
        if (!mix.paused) alSourcePlay(source);
        return id;
    }

    void Update(VoiceId voice, const VoiceMix& mix) override {
        Voice* v = Find(voice);
        if (!v) return;
        // Only a change of the paused flag touches the source, because alSourcePlay on a source
        // that is already playing starts it over. Both flags must be worked out before the old mix
        // is overwritten.
        bool pause = mix.paused && !v->mix.paused;
        bool resume = !mix.paused && v->mix.paused;
        v->mix = mix;
        Apply(*v);
        if (pause) alSourcePause(v->source);
        if (resume) alSourcePlay(v->source);
    }

    void SetLoop(VoiceId voice, bool loop) override {
        Voice* v = Find(voice);
        if (!v) return;
        v->loop = loop;
        if (v->stream) {
            v->stream->SetLoop(loop);
        } else {
            alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
    }

    void Seek(VoiceId voice, double seconds) override {
        Voice* v = Find(voice);
        if (!v || refilling_) return;  // readers do not seek
        if (v->stream) {
            // Stopping marks all queued buffers as played and setting buffer 0 empties the queue;
            // only then can the buffers be deleted. StartStream then makes new ones with a new
            // cursor at the wanted time.
            alSourceStop(v->source);
            alSourcei(v->source, AL_BUFFER, 0);
            alDeleteBuffers(kAudioStreamBlocks, v->streamBuffers);
            StartStream(*v, seconds);
        } else {
            ALint state = 0;
            alGetSourcei(v->source, AL_SOURCE_STATE, &state);
            alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(seconds, 0.0, v->clip->lengthSeconds())));
            // A sound that had run out plays again from the new offset. One still playing has
            // already jumped there, and another alSourcePlay would send it back to the start.
            if (state == AL_STOPPED && !v->mix.paused) alSourcePlay(v->source);
            return;
        }
        if (!v->mix.paused) alSourcePlay(v->source);
    }

    void Stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        MakeCurrent();
        if (refilling_) {
            // A reader stopping a voice mid-read: silence it now, free it once the refill is over.
            alSourceStop(it->second.source);
            // The entry stays in the map because the refill further up the call stack still holds
            // a pointer to this voice.
            it->second.stopping = true;
            stopped_.push_back(voice);
            return;
        }
        Voice& v = it->second;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        if (v.stream) {
            alDeleteBuffers(kAudioStreamBlocks, v.streamBuffers);
        } else {
            // The shared buffer may serve other voices, so it is only released here, not deleted.
            Release(v.key);
        }
        voices_.erase(it);
    }

    void Render(double seconds) override {
        MakeCurrent();
        if (++frames_ % kSweepEveryFrames == 0) Sweep();
        // A real device pulls its samples by itself, so only the stream queues need care and the
        // elapsed time is not used.
        if (!loopback_) {
            Refill();
            return;
        }
        // The fraction of a frame is carried over so that rounding does not make sound drift from
        // the clock. At 44100 Hz, steps of 0.125 s come to 5512.5 frames: the first renders 5512
        // and carries 0.5, the next renders 5513.
        double exact = seconds * rate_ + carry_;
        auto total = static_cast<std::size_t>(std::max(0.0, exact));
        carry_ = std::max(0.0, exact - static_cast<double>(total));
        std::size_t done = 0;
        while (done < total) {
            Refill();
            int n = static_cast<int>(std::min<std::size_t>(kRenderSlice, total - done));
            float* out;
            if (capture_) {
                // Output is stereo, two floats a frame. The write pointer is taken after the
                // resize, which may move the samples.
                captured_.resize(captured_.size() + static_cast<std::size_t>(n) * 2);
                out = captured_.data() + captured_.size() - static_cast<std::size_t>(n) * 2;
            } else {
                discard_.resize(static_cast<std::size_t>(kRenderSlice) * 2);
                out = discard_.data();
            }
            render_(device_, out, n);
            done += static_cast<std::size_t>(n);
        }
        // Replaces the blocks that the last slice used up, so the queues are full again when the
        // next call comes.
        Refill();
    }

    bool SetCapture(bool capture) override {
        // Only loopback output can be captured. Asking for capture on a real device returns false,
        // while turning it off succeeds on both.
        capture_ = capture && loopback_;
        if (!capture_) captured_.clear();
        return capture_ || !capture;
    }

    std::vector<float> TakeCaptured() override {
        std::vector<float> out;
        out.swap(captured_);
        return out;
    }

private:
    void MakeCurrent() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Also makes the context current, so callers can issue OpenAL calls on the voice right away.
    // Unknown or finished ids give null, which the callers ignore.
    Voice* Find(VoiceId voice) {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return nullptr;
        MakeCurrent();
        return &it->second;
    }

    void Apply(const Voice& v) {
        alSourcef(v.source, AL_GAIN, std::max(v.mix.gain, 0.0f));
        alSourcef(v.source, AL_PITCH, std::clamp(v.mix.pitch, 0.0f, 3.0f));
        // The game's frame looks along +Z; OpenAL's along -Z.
        alSource3f(v.source, AL_POSITION, v.mix.direction.x, v.mix.direction.y, -v.mix.direction.z);
    }

    // Finds or builds the buffer for the clip's current version and counts one more user. Each
    // call needs a matching Release with the returned key, since the clip's version may have moved
    // on by then.
    BufferKey Acquire(const std::shared_ptr<AudioClip>& clip) {
        BufferKey key{clip->id(), clip->version()};
        auto [it, added] = buffers_.try_emplace(key);
        CachedBuffer& b = it->second;
        if (added) {
            b.clip = clip;
            alGenBuffers(1, &b.buffer);
            ToPcm16(clip->data(), pcm_);
            alBufferData(b.buffer, FormatOf(*clip), pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)),
                         clip->frequency());
            if (alGetError() != AL_NO_ERROR) Log::Warning("audio: OpenAL refused the samples of \"" + clip->name() + "\"");
        }
        ++b.users;
        return key;
    }

    void Release(BufferKey key) {
        auto it = buffers_.find(key);
        if (it == buffers_.end()) return;
        CachedBuffer& b = it->second;
        --b.users;
        auto clip = b.clip.lock();
        // An unused buffer is kept while its clip lives and is unchanged, which saves converting
        // the samples again on the next Start. Outdated or orphaned ones go at once.
        if (b.users <= 0 && (!clip || clip->version() != key.version)) {
            alDeleteBuffers(1, &b.buffer);
            buffers_.erase(it);
        }
    }

    // Buffers of clips that are gone and that no voice plays.
    void Sweep() {
        // Release cannot catch a clip that dies after its last voice has stopped, because nothing
        // calls it again for that key; this walk does.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.users <= 0 && it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void StartStream(Voice& v, double startSeconds) {
        v.stream = std::make_unique<detail::StreamCursor>(v.clip, startSeconds, v.loop);
        // The cursor does the looping. A source set to loop would repeat its queue and never
        // report a block as played, so no refill would happen.
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        alGenBuffers(kAudioStreamBlocks, v.streamBuffers);
        for (ALuint buffer : v.streamBuffers) {
            // A clip shorter than the whole queue ends early when not looping, and the remaining
            // buffers stay out of the queue.
            if (!FillBlock(v, buffer)) break;
        }
    }

    // Reads the next block of the stream into buffer and queues it; false at the end of the stream.
    bool FillBlock(Voice& v, ALuint buffer) {
        if (v.stream->ended()) return false;
        const std::size_t channels = static_cast<std::size_t>(v.clip->channels());
        block_.resize(kBlock * channels);
        int n = v.stream->Read(block_);
        if (n <= 0) return false;
        // Only the frames really read are queued, so the last block is shorter and the silence
        // that Read pads with is not played.
        ToPcm16(std::span<const float>(block_).first(static_cast<std::size_t>(n) * channels), pcm_);
        alBufferData(buffer, FormatOf(*v.clip), pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)),
                     v.clip->frequency());
        alSourceQueueBuffers(v.source, 1, &buffer);
        return true;
    }

    // Hands every played block of every stream back to its reader. Readers are the game's code and
    // may start or stop voices, so the walk goes over a copy of the ids.
    void Refill() {
        refilling_ = true;
        RefillStreams();
        // Must be cleared before the loop: with it set, Stop would append to stopped_ during the
        // walk instead of freeing the voice. An id listed twice does no harm, as the second Stop
        // finds nothing.
        refilling_ = false;
        for (VoiceId id : stopped_) Stop(id);
        stopped_.clear();
    }

    void RefillStreams() {
        // Voices started by a reader during the walk are not in this list, and need not be, since
        // StartStream has filled their queues already.
        streamIds_.clear();
        for (auto& [id, v] : voices_) {
            if (v.stream) streamIds_.push_back(id);
        }
        for (VoiceId id : streamIds_) {
            Voice* v = Find(id);
            if (!v || v->stopping) continue;
            ALint processed = 0;
            alGetSourcei(v->source, AL_BUFFERS_PROCESSED, &processed);
            processed = std::min<ALint>(processed, kAudioStreamBlocks);
            ALuint played[kAudioStreamBlocks] = {};
            // OpenAL hands back the oldest blocks first, and they are refilled in that order, so
            // the stream stays in sequence.
            if (processed > 0) alSourceUnqueueBuffers(v->source, processed, played);
            for (ALint i = 0; i < processed; ++i) {
                if (!FillBlock(*v, played[i]) || v->stopping) break;
            }
            // A voice that its reader has just stopped must not reach the restart below, which
            // would make it heard again.
            if (v->stopping) continue;
            ALint state = 0, queued = 0;
            alGetSourcei(v->source, AL_SOURCE_STATE, &state);
            alGetSourcei(v->source, AL_BUFFERS_QUEUED, &queued);
            // A stream that ran dry (a long hitch) starts again once it has samples.
            if (state == AL_STOPPED && queued > 0 && !v->mix.paused) alSourcePlay(v->source);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int rate_;
    LPALCRENDERSAMPLESSOFT render_;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::map<BufferKey, CachedBuffer> buffers_;
    std::vector<VoiceId> streamIds_;
    std::vector<VoiceId> stopped_;  // by readers during a refill
    bool refilling_ = false;
    std::vector<float> block_;
    // Shared by Acquire and FillBlock, which is fine because alBufferData copies the samples
    // before it returns.
    std::vector<std::int16_t> pcm_;
    std::vector<float> discard_;
    std::vector<float> captured_;
    double carry_ = 0;
    std::uint64_t frames_ = 0;
    bool capture_ = false;
    bool warnedVoices_ = false;
};

// On failure the device stays open, and closing it is left to the caller.
ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) return nullptr;
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        return nullptr;
    }
    return context;
}

std::unique_ptr<AudioBackend> OpenLoopback(int rate) {
    // The loopback functions belong to an extension, so they are looked up at run time, and all
    // three must be found before a device is opened.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    if (!supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning: head-related filtering would make the output depend on the data files installed.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = CreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context, true, rate, render);
}

// The sound libraries print their probing of every absent device to standard error; on a
// machine without sound that is a screenful of noise for a fallback that works. Their words go to
// /dev/null while the device opens; OpenAL's own log level is kept for real errors.
ALCdevice* OpenQuietly() {
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Standard error is redirected only if a copy was saved, as there would be no way back
    // otherwise.
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushed while still redirected, so that buffered messages do not come out after the restore.
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return device;
}

std::unique_ptr<AudioBackend> OpenDefault() {
    ALCdevice* device = OpenQuietly();
    if (!device) return nullptr;
    ALCcontext* context = CreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Used if the device does not report its rate.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::make_unique<OpenALBackend>(device, context, false, rate, nullptr);
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALBackend(OpenALDevice device, int loopbackRate) {
    if (loopbackRate <= 0) loopbackRate = 44100;
    if (device == OpenALDevice::Default) {
        if (auto backend = OpenDefault()) return backend;
        Log::Info("audio: no sound device; sound is rendered into nothing");
    }
    // Reached when loopback was asked for and also when the default device did not open.
    auto backend = OpenLoopback(loopbackRate);
    if (!backend) Log::Warning("audio: OpenAL could not start");
    return backend;
}

}  // namespace qx::platform
