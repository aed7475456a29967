#include "component/AirConditioner.h"

#include "platform/core/Math.h"

namespace qx::component {

void AirConditioner::SetTargetTemperature(float celsius) {
    targetTemperature_ = celsius;
    UpdateSnow();
}

void AirConditioner::SetPower(bool on) {
    isOn_ = on;
    UpdateSnow();
}

void AirConditioner::ChangeTemperature(float f) {
    SetTargetTemperature(platform::Mathf::LerpUnclamped(minTemperature, maxTemperature, platform::Mathf::Clamp01(f)));
}

void AirConditioner::UpdateSnow() { temperature = isOn_ ? targetTemperature_ : NormalTemperature; }

}  // namespace qx::component
