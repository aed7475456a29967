/*
 * Turns playback calls into back end voices and keeps the state the audio module advances each
 * frame. module_ is the gate: OnEnable sets it through Register, and while it is null nothing can
 * start. The source's own clip runs through StartMain and StopMain, which keep main_, playing_ and
 * paused_ in step and report to recorders; one-shots are separate voices with their own share of
 * the clip. Changes to volume, pitch, distance or mute reach sounding voices with the module's
 * next update.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace qx::platform {
namespace {
// NaN from a broken calculation keeps the old value rather than poisoning the mix.
float Sane(float value, float old, float lo, float hi) { return std::isnan(value) ? old : std::clamp(value, lo, hi); }
}  // namespace

AudioSource::~AudioSource() {
    if (module_) {
        // Stop needs module_ to release the voices and report them, so it must run before
        // Unregister clears it.
        Stop();
        module_->Unregister(*this);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) StopMain(false);
    // A start time set for the old clip must not carry over to the new one.
    main_.time = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = Sane(volume, volume_, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = Sane(pitch, pitch_, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Sane(blend, spatialBlend_, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float metres) { minDistance_ = Sane(metres, minDistance_, 0.0f, 1e9f); }
void AudioSource::SetMaxDistance(float metres) { maxDistance_ = Sane(metres, maxDistance_, 0.0f, 1e9f); }

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (playing_ && module_) module_->backend().SetLoop(main_.id, loop);
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) return;
    double length = clip_ ? clip_->lengthSeconds() : 0.0;
    // Without a clip the length is 0, so the time stays 0; 30 s into a 10 s clip becomes 10 s.
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (playing_ && module_) module_->backend().Seek(main_.id, main_.time);
}

bool AudioSource::CanPlay(const char* what) const {
    if (module_) return true;
    Log::Warning(std::string("AudioSource on \"") + name() + "\": cannot " + what + " while the source is disabled");
    return false;
}

void AudioSource::StartMain(double at) {
    main_.clip = clip_;
    main_.time = at;
    main_.volumeScale = 1;
    // AdvanceSource skips a voice whose start frame is the current one.
    main_.startFrame = engine().time().frameCount;
    main_.id = module_->backend().Start(clip_, at, loop_, module_->MixFor(*this, 1.0f, false));
    playing_ = true;
    paused_ = false;
    module_->Notify(AudioEvent::Kind::Started, *this, *clip_, 1.0f, false);
}

void AudioSource::StopMain(bool ended) {
    if (!playing_) return;
    // Without a module there is no back end to tell, but the state below is still cleared.
    if (module_) {
        module_->backend().Stop(main_.id);
        module_->Notify(ended ? AudioEvent::Kind::Ended : AudioEvent::Kind::Stopped, *this, *main_.clip, 1.0f, false);
    }
    main_.id = 0;
    main_.clip.reset();
    // A clip that ended by itself therefore plays from its beginning next time.
    main_.time = 0;
    playing_ = false;
    paused_ = false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("play")) return;
    if (playing_ && paused_) {
        UnPause();
        return;
    }
    // Read before StopMain, which clears playing_. A playing clip restarts at 0, while a stopped
    // one starts where SetTime left it.
    double at = playing_ ? 0.0 : main_.time;
    if (playing_) StopMain(false);
    StartMain(at);
}

void AudioSource::Stop() {
    StopMain(false);
    // StopMain returns early when nothing plays, so a start time set while stopped is cleared
    // here.
    main_.time = 0;
    for (Voice& v : oneShots_) {
        if (module_) {
            module_->backend().Stop(v.id);
            module_->Notify(AudioEvent::Kind::Stopped, *this, *v.clip, v.volumeScale, true);
        }
    }
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    // The voice stays alive in the back end and keeps its place; only the mix is marked as paused.
    if (module_) module_->backend().Update(main_.id, module_->MixFor(*this, 1.0f, true));
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Time resumes with the next frame, as after a start.
    main_.startFrame = engine().time().frameCount;
    if (module_) module_->backend().Update(main_.id, module_->MixFor(*this, 1.0f, false));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay("play a one-shot")) return;
    Voice v;
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.startFrame = engine().time().frameCount;
    // Without a module CanPlay has already returned false, so module_ can be used directly here.
    v.id = module_->backend().Start(v.clip, 0.0, false, module_->MixFor(*this, volumeScale, false));
    module_->Notify(AudioEvent::Kind::Started, *this, *v.clip, volumeScale, true);
    oneShots_.push_back(std::move(v));
}

void AudioSource::OnEnable() {
    AudioModule::Of(engine()).Register(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    if (!module_) return;
    Stop();
    module_->Unregister(*this);
}

}  // namespace qx::platform
