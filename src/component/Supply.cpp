/*
 * Breaks an overloaded supply with a short-lived spark and drives the fan's sound from the fan's
 * speed. For models with sound, Start looks up the audio source and fan and subscribes to
 * PowerChanged. Power coming on starts FanSound, which outlasts the power and ends when the fan
 * stands still.
 */
#include "component/Supply.h"

#include "component/FanSpin.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::component {

using namespace qx::platform;

void Supply::Start() {
    Hardware::Start();
    if (!sound) return;
    source = GetComponent<AudioSource>();
    fan = GetComponentInChildren<FanSpin>();
    power_ = PowerChanged.Subscribe([this](bool on) { UpdatePower(on); });
}

void Supply::Overload() {
    Damage();
    if (!spark) return;
    // The spark keeps its template's own rotation.
    if (GameObject* effect = engine().Instantiate(*spark)) {
        effect->transform().SetPosition(transform().position());
        effect->transform().SetParent(&transform(), true);
        Destroy(effect, kSparkSeconds);
    }
}

void Supply::UpdatePower(bool on) {
    if (!on || !source || !fan || source->isPlaying()) return;
    if (gameObject().activeInHierarchy()) StartSequence(FanSound());
}

Sequence Supply::FanSound() {
    source->Play();
    for (int frame = 0;; ++frame) {
        if (!source || !fan) co_return;
        const float level = fan->Velocity() / fan->maxSpeed;
        source->SetVolume(level);
        source->SetPitch(level);
        // The first pass is exempt because the fan may still be at rest just after power-on, which
        // would end the sound at once.
        if (frame > 0 && fan->Velocity() <= 0) {
            source->SetVolume(0);
            source->Stop();
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace qx::component
