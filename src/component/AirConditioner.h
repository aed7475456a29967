#pragma once

#include "platform/scene/Component.h"

namespace qx::component {

// The room's air conditioning, and the one room temperature every heat model reads.
class AirConditioner : public platform::Component {
public:
    static constexpr float NormalTemperature = 20;  // °C, the room without air conditioning
    static inline float temperature = NormalTemperature;  // °C, the current room temperature

    float maxTemperature = 30;
    float minTemperature = -20;

    float TargetTemperature() const { return targetTemperature_; }
    void SetTargetTemperature(float celsius);
    bool Power() const { return isOn_; }
    void SetPower(bool on);
    // The power button.
    void Switch() { SetPower(!isOn_); }
    // f is the slider position, 0 to 1, across the target range.
    void ChangeTemperature(float f);
    // Room temperature = target while on, normal while off.
    void UpdateSnow();

protected:
    float targetTemperature_ = NormalTemperature;
    bool isOn_ = false;
};

}  // namespace qx::component
