/*
 * Keeps the clock of every voice and decides itself when one ends; the back end only follows
 * through Start, Update and Stop. Each render measures the unscaled time since the last one,
 * refreshes the listener's pose, advances the sources with mixes worked out from that pose, and
 * then lets the back end render. Sources, listeners and recorders are held as raw pointers, so
 * they must unregister before they are destroyed. Recorders get events through Notify as they
 * happen, and captured samples at the end of a render.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {
namespace {
// Rounding of summed frame times must not keep a clip alive for one frame more.
constexpr double kEndSlack = 1e-6;
}

// Time counts from construction, so the first render does not advance voices by the time the
// engine ran before.
AudioModule::AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      engine_(engine),
      lastTime_(engine.time().unscaledTime) {}

AudioModule::~AudioModule() {
    // Sources and recorders may outlive the module; a null module_ tells their own destructors not
    // to call back into it.
    for (AudioSource* s : sources_) {
        s->module_ = nullptr;
        s->moduleIndex_ = -1;
    }
    for (AudioRecorder* r : recorders_) r->module_ = nullptr;
}

AudioModule& AudioModule::Of(Engine& engine) { return engine.GetOrAddModule<AudioModule>(engine); }

AudioModule& AudioModule::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    if (AudioModule* existing = engine.GetModule<AudioModule>()) {
        existing->SetBackend(std::move(backend));
        return *existing;
    }
    return static_cast<AudioModule&>(engine.AddModule(std::make_unique<AudioModule>(engine, std::move(backend))));
}

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Stops the voice in the old back end and starts it in the new one under a new id. backend_
    // still means the old one here, so the swap must wait until every voice has moved.
    auto moveVoice = [&](AudioSource& s, AudioSource::Voice& v, bool loop, bool paused) {
        if (v.id != 0) backend_->Stop(v.id);
        v.id = backend->Start(v.clip, v.time, loop, MixFor(s, v.volumeScale, paused));
    };
    for (AudioSource* s : sources_) {
        if (s->playing_) moveVoice(*s, s->main_, s->loop_, s->paused_);
        for (AudioSource::Voice& v : s->oneShots_) moveVoice(*s, v, false, false);
    }
    bool capture = std::any_of(recorders_.begin(), recorders_.end(), [](AudioRecorder* r) { return r->capture_; });
    if (capture) backend->SetCapture(true);
    backend_ = std::move(backend);
    // The new device may run at another rate, so capturing recorders take it over once the swap is
    // done.
    for (AudioRecorder* r : recorders_) {
        if (r->capture_) r->sampleRate_ = backend_->outputRate();
    }
}

std::size_t AudioModule::voiceCount() const {
    std::size_t n = 0;
    for (const AudioSource* s : sources_) n += (s->playing_ ? 1 : 0) + s->oneShots_.size();
    return n;
}

void AudioModule::Register(AudioSource& source) {
    if (source.module_) return;
    source.module_ = this;
    source.moduleIndex_ = static_cast<std::int32_t>(sources_.size());
    sources_.push_back(&source);
}

void AudioModule::Unregister(AudioSource& source) {
    if (source.module_ != this) return;
    std::size_t i = static_cast<std::size_t>(source.moduleIndex_);
    // The last source fills the gap, which avoids shifting the list: removing index 0 of three
    // moves index 2 there. When the source is itself the last, these lines write to it, so its own
    // fields are reset only afterwards.
    sources_[i] = sources_.back();
    sources_[i]->moduleIndex_ = static_cast<std::int32_t>(i);
    sources_.pop_back();
    source.module_ = nullptr;
    source.moduleIndex_ = -1;
}

void AudioModule::Register(AudioListener& listener) {
    // Removing it first prevents duplicates and moves a listener enabled again to the back, the
    // place UpdateListenerPose reads.
    Unregister(listener);
    listeners_.push_back(&listener);
}

void AudioModule::Unregister(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioModule::AddRecorder(AudioRecorder& recorder) {
    recorders_.push_back(&recorder);
    if (recorder.capture_) backend_->SetCapture(true);
}

void AudioModule::RemoveRecorder(AudioRecorder& recorder) {
    std::erase(recorders_, &recorder);
    // The recorder has already left the list, so this asks whether another one still needs the
    // capture.
    if (recorder.capture_ && std::none_of(recorders_.begin(), recorders_.end(), [](AudioRecorder* r) { return r->capture_; })) {
        backend_->SetCapture(false);
    }
}

void AudioModule::Notify(AudioEvent::Kind kind, const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    if (recorders_.empty()) return;
    AudioEvent e;
    e.kind = kind;
    e.clip = clip.name();
    e.source = source.gameObject().name();
    e.time = engine_.time().unscaledTime;
    e.oneShot = oneShot;
    e.loop = !oneShot && source.loop();
    e.volume = source.volume() * volumeScale;
    e.pitch = source.pitch();
    for (AudioRecorder* r : recorders_) r->events_.push_back(e);
}

void AudioModule::UpdateListenerPose() {
    if (listeners_.empty()) {
        listenerPosition_ = Vec3::zero;
        listenerInverse_ = IdentityRotation();
        return;
    }
    const Transform& t = listeners_.back()->transform();
    listenerPosition_ = t.position();
    listenerInverse_ = glm::inverse(t.rotation());
}

VoiceMix AudioModule::MixFor(const AudioSource& source, float volumeScale, bool paused) const {
    VoiceMix mix;
    mix.paused = paused;
    // The same range as in AdvanceSource, so that the back end and the module's clock move at one
    // speed. A negative pitch counts as 0 and holds the voice in place.
    mix.pitch = std::clamp(source.pitch(), 0.0f, 3.0f);
    mix.gain = source.mute() ? 0.0f : source.volume() * std::max(volumeScale, 0.0f) * AudioListener::volume();
    const float blend = source.spatialBlend();
    if (blend <= 0) return mix;

    // The offset is turned into the listener's own axes: with an unrotated listener at x = 10, a
    // source at x = 13 lies at (3, 0, 0).
    Vector3 local = listenerInverse_ * (source.transform().position() - listenerPosition_);
    float distance = glm::length(local);
    // A minimum of 0 would make the attenuation 0 at every distance beyond it.
    float minDistance = std::max(source.minDistance(), 1e-4f);
    float maxDistance = std::max(source.maxDistance(), minDistance);
    float attenuation = distance <= minDistance ? 1.0f : minDistance / std::min(distance, maxDistance);
    // The blend moves the factor from 1 towards the attenuation. With a minimum of 2 m, a distance
    // of 8 m and a blend of 0.5, the attenuation is 0.25 and the factor 0.625.
    mix.gain *= 1.0f + (attenuation - 1.0f) * blend;

    // A flat sound is heard straight ahead; the blend turns it towards where the source is.
    Vector3 toward = distance > 1e-6f ? local / distance : Vec3::forward;
    Vector3 direction = Vec3::forward + (toward - Vec3::forward) * blend;
    float length = glm::length(direction);
    // A source straight behind at blend 0.5 cancels the forward vector to zero length, which
    // cannot be normalized; its true direction is used then.
    mix.direction = length > 1e-6f ? direction / length : toward;
    return mix;
}

void AudioModule::AdvanceSource(AudioSource& s, double seconds, std::uint64_t frame) {
    const double step = seconds * std::clamp(s.pitch(), 0.0f, 3.0f);
    if (s.playing_) {
        AudioSource::Voice& v = s.main_;
        // A voice started or resumed in this frame did not sound during the time being added.
        if (!s.paused_ && v.startFrame != frame) v.time += step;
        const double length = v.clip->lengthSeconds();
        if (v.time >= length - kEndSlack) {
            if (s.loop_) {
                // Keeps the overshoot so loops stay in time: 2.5 s into a 2 s clip becomes 0.5 s.
                // A time just short of the end passes fmod unchanged, and the next line turns it
                // into 0.
                v.time = std::fmod(v.time, length);
                if (v.time >= length - kEndSlack) v.time = 0;
            } else {
                s.StopMain(true);
            }
        }
        // StopMain may just have cleared playing_ and the voice's id.
        if (s.playing_) backend_->Update(v.id, MixFor(s, 1.0f, s.paused_));
    }
    for (std::size_t i = 0; i < s.oneShots_.size();) {
        AudioSource::Voice& v = s.oneShots_[i];
        if (v.startFrame != frame) v.time += step;
        if (v.time >= v.clip->lengthSeconds() - kEndSlack) {
            backend_->Stop(v.id);
            Notify(AudioEvent::Kind::Ended, s, *v.clip, v.volumeScale, true);
            s.oneShots_.erase(s.oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next one-shot into index i, so i must not go up.
            continue;
        }
        backend_->Update(v.id, MixFor(s, v.volumeScale, false));
        ++i;
    }
}

void AudioModule::OnRender() {
    const double now = engine_.time().unscaledTime;
    // A clock that went backwards counts as no time passed.
    const double seconds = std::max(0.0, now - lastTime_);
    lastTime_ = now;
    const std::uint64_t frame = engine_.time().frameCount;

    UpdateListenerPose();
    // Sources only stop here, never start or go away, so the list holds still during the walk.
    for (AudioSource* s : sources_) AdvanceSource(*s, seconds, frame);
    backend_->Render(seconds);

    bool anyCapture = false;
    for (AudioRecorder* r : recorders_) anyCapture = anyCapture || r->capture_;
    if (!anyCapture) return;
    // Taken once and copied to each capturing recorder, since taking empties the null back end's
    // buffer and a second call would find nothing.
    std::vector<float> mixed = backend_->TakeCaptured();
    for (AudioRecorder* r : recorders_) {
        if (r->capture_) r->samples_.insert(r->samples_.end(), mixed.begin(), mixed.end());
    }
}

}  // namespace qx::platform
