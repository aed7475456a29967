/*
 * Models an air conditioner whose power and target temperature decide whether it snows. Changes to
 * either end in UpdateSnow, which starts or stops the snowfall; Update then moves the snow layer
 * up or down over the following frames. snowing is the wanted state, time the layer's progress
 * from 0 to 1, and hasSnow keeps the layer in place until it has sunk.
 */
#include "component/AirConditioner.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"
#include "ui/SoundManager.h"

namespace qx::component {

using namespace qx::platform;

void AirConditioner::Awake() {
    instance_ = this;
    if (button) mat = button->material();
    // The slider is placed at the end of the frame, after other objects have had their Awake.
    StartSequence(PlaceSlider());
}

void AirConditioner::OnDestroy() {
    // A newer instance may have taken the place already; it must not be cleared by the old one.
    if (instance_ == this) instance_ = nullptr;
}

Sequence AirConditioner::PlaceSlider() {
    co_await EndOfFrame();
    if (slider) slider->SetValue(Mathf::InverseLerp(minTemperature, maxTemperature, targetTemperature_));
}

void AirConditioner::SetTargetTemperature(float celsius) {
    targetTemperature_ = celsius;
    UpdateSnow();
}

void AirConditioner::Switch() {
    // The click sounds belong to Switch, so setting the power directly through SetPower is silent.
    SetPower(!isOn_);
    if (!source) return;
    if (isOn_ && turnOn) source->PlayOneShot(turnOn);
    if (!isOn_ && turnOff) source->PlayOneShot(turnOff);
}

void AirConditioner::SetPower(bool on) {
    isOn_ = on;
    if (mat) {
        if (on) {
            mat->EnableKeyword("_EMISSION");
            mat->SetColor("_EmissionColor", Color(1, 0, 0, 1));
        } else {
            mat->DisableKeyword("_EMISSION");
        }
    }
    if (smoke) {
        if (on) {
            smoke->Play();
        } else {
            smoke->Stop();
        }
    }
    UpdateSnow();
}

void AirConditioner::ChangeTemperature(float f) {
    f = Mathf::Clamp01(f);
    if (sliderTransform) {
        Vector3 p = sliderTransform->localPosition();
        p.y = minSlider + f * (maxSlider - minSlider);
        sliderTransform->SetLocalPosition(p);
    }
    targetTemperature_ = minTemperature + f * (maxTemperature - minTemperature);
    // The colder the setting, the more visible the blown air.
    if (smoke) smoke->main.startColor = Color(1, 1, 1, static_cast<float>(static_cast<int>(50 - 50 * f)) / 255.0f);
    UpdateSnow();
}

void AirConditioner::UpdateSnow() {
    temperature = isOn_ ? targetTemperature_ : NormalTemperature;
    const bool cold = temperature <= kSnowTemperature;
    // Acts on a change only, so moving the slider within the cold range does not restart the
    // particles.
    if (cold == snowing) return;
    snowing = cold;
    if (cold) {
        hasSnow = true;
        if (snowParticle) snowParticle->Play();
        if (snow) snow->SetActive(true);
    } else {
        // Lets the sound play again at the next full rise. The layer stays active here, since
        // Update still has to lower it.
        soundPlayed = false;
        if (snowParticle) snowParticle->Stop();
    }
}

void AirConditioner::Update() {
    const float step = Time::deltaTime() * moveSpeed;
    if (snowing) {
        // A full rise takes 1 / moveSpeed seconds of game time: 10 at a speed of 0.1. If the cold
        // returns halfway through the melt, time goes on from its current value.
        time = std::min(1.0f, time + step);
        if (time >= 1 && !soundPlayed) {
            soundPlayed = true;
            if (turnSnow) {
                if (auto* player = ui::SoundManager::Instance()) player->PlayOneShot(turnSnow);
            }
        }
    } else if (time > 0) {
        time = std::max(0.0f, time - step);
    } else if (hasSnow) {
        // Reached on the frame after time hit 0, so the layer was already drawn down to minHeight
        // before it is hidden.
        hasSnow = false;
        if (snow) snow->SetActive(false);
    }
    if (snow && (snowing || hasSnow)) {
        Vector3 p = snow->transform().position();
        p.y = minHeight + Mathf::Clamp01(time) * (maxHeight - minHeight);
        snow->transform().SetPosition(p);
    }
}

}  // namespace qx::component
