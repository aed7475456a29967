#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace qx::platform {

class AudioClip;
class AudioModule;

// Plays a clip from its object's position: either flat (spatialBlend 0) or positioned in the world
// and fading with distance (spatialBlend 1), heard through the active AudioListener. One clip at a
// time plays as the source's own (Play, Stop, Pause, time); one-shots play over it, any number at
// once, each ending after its length. Playback follows the engine's unscaled clock, so sounds go on
// while game time is paused. A source plays only while it is enabled on an active object; disabling
// it stops everything it plays.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }          // 0 to 1
    void SetVolume(float volume);
    float pitch() const { return pitch_; }            // playback speed, 0 to 3 (1 is normal)
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // Off by default: a template turns it on for sounds that start with their object.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }  // 0 flat (2D) to 1 positional (3D)
    void SetSpatialBlend(float blend);
    // Within minDistance (m) the sound is at full volume; beyond it the volume falls as
    // minDistance / distance, and stops falling at maxDistance.
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);

    // Seconds into the clip of the playing (or paused) clip; where Play will start when stopped.
    float time() const { return static_cast<float>(main_.time); }
    double timeAsDouble() const { return main_.time; }
    void SetTime(float seconds);
    // Playing the source's own clip, not paused (one-shots do not count).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    // Starts the clip: again from the start when it plays already, where it was when paused, from
    // time() when stopped. Nothing happens (and a warning is logged) while the source is disabled.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once over whatever plays, at volume × volumeScale; it cannot be stopped alone.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    std::size_t oneShotCount() const { return oneShots_.size(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        AudioBackend::VoiceId id = 0;
        std::uint64_t startFrame = 0;  // the frame it started in: time moves from the next one
    };

    bool CanPlay(const char* what) const;
    void StartMain(double at);
    void StopMain(bool ended);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    AudioModule* module_ = nullptr;  // while enabled and active
    std::int32_t moduleIndex_ = -1;
};

}  // namespace qx::platform
