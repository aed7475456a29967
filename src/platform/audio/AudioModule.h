#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Engine.h"

namespace qx::platform {

class AudioClip;
class AudioListener;
class AudioRecorder;
class AudioSource;

// What happened to a voice, for recorders.
struct AudioEvent {
    enum class Kind { Started, Stopped, Ended };
    Kind kind = Kind::Started;
    std::string clip;      // the clip's name
    std::string source;    // the name of the source's object
    double time = 0;       // the engine's unscaled time, s
    bool oneShot = false;
    bool loop = false;
    float volume = 1;      // the source's volume × the one-shot's scale
    float pitch = 1;
};

// The engine's sound: the enabled sources and listeners, and the back end they play through.
// Once per frame (render phase) it moves every voice's playback time on by the unscaled frame time
// × pitch, ends voices that reached the end of their clip, hands each voice its volume, pitch and
// direction as heard from the listener, and lets the back end render (which reads streams).
// Without a back end of its own choosing it plays through the null back end.
class AudioModule final : public EngineModule {
public:
    explicit AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioModule() override;

    // The engine's audio module, added with the null back end when there is none yet.
    static AudioModule& Of(Engine& engine);
    // The engine's audio module, playing through this back end from now on.
    static AudioModule& Install(Engine& engine, std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() { return *backend_; }
    // Moves whatever plays over to the new back end, at the same places in the clips.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void OnRender() override;

    std::size_t sourceCount() const { return sources_.size(); }
    // Voices playing now (sources' clips and one-shots).
    std::size_t voiceCount() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioRecorder;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    void AddRecorder(AudioRecorder& recorder);
    void RemoveRecorder(AudioRecorder& recorder);

    VoiceMix MixFor(const AudioSource& source, float volumeScale, bool paused) const;
    void Notify(AudioEvent::Kind kind, const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    void UpdateListenerPose();
    void AdvanceSource(AudioSource& source, double seconds, std::uint64_t frame);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioRecorder*> recorders_;
    Engine& engine_;
    double lastTime_;  // the unscaled time of the last render
    Vector3 listenerPosition_{0, 0, 0};
    Quaternion listenerInverse_{1, 0, 0, 0};
};

}  // namespace qx::platform
