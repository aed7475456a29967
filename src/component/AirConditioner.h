#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class GameObject;
class Material;
class ParticleSystem;
class Renderer;
class Slider;
class Transform;
}  // namespace qx::platform

namespace qx::component {

// The room's air conditioning, and the one room temperature every heat model reads. Switched on,
// it sets the room to its target (the slider maps 0..1 across minTemperature..maxTemperature);
// at -10 °C and below snow falls and a snow layer rises over five seconds.
class AirConditioner : public platform::Component {
public:
    static constexpr float NormalTemperature = 20;  // °C, the room without air conditioning
    static inline float temperature = NormalTemperature;  // °C, the current room temperature
    static constexpr float kSnowTemperature = -10;  // °C: snow at or below
    static AirConditioner* instance() { return instance_; }

    platform::Ref<platform::ParticleSystem> snowParticle, smoke;
    platform::Ref<platform::GameObject> snow;  // the snow layer
    float moveSpeed = 0.2f;  // snow layer, fraction of its travel per second
    float maxHeight = -5.5f;  // m, world heights of the snow layer
    float minHeight = -7.5f;
    float maxTemperature = 30;  // °C, the target range
    float minTemperature = -20;
    float minSlider = -0.53f;  // local travel of the slider knob
    float maxSlider = 0.22f;
    platform::Ref<platform::Renderer> button;
    platform::Ref<platform::Transform> sliderTransform;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::AudioSource> source;
    std::shared_ptr<platform::AudioClip> turnOn, turnOff, turnSnow;
    bool snowing = false;
    bool soundPlayed = false;
    bool hasSnow = false;
    float time = 0;  // 0 to 1: height of the snow layer
    std::shared_ptr<platform::Material> mat;  // the button's own material

    float TargetTemperature() const { return targetTemperature_; }
    void SetTargetTemperature(float celsius);
    bool Power() const { return isOn_; }
    void SetPower(bool on);
    // The power button.
    void Switch();
    // f is the slider position, 0 to 1, across the target range.
    void ChangeTemperature(float f);
    // Room temperature = target while on, normal while off; snow follows it.
    void UpdateSnow();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    float targetTemperature_ = NormalTemperature;
    bool isOn_ = false;

private:
    platform::Sequence PlaceSlider();
    static inline AirConditioner* instance_ = nullptr;
};

}  // namespace qx::component
