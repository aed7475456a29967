#pragma once

#include "component/Hardware.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioSource;
class Template;
}  // namespace qx::platform

namespace qx::component {

class FanSpin;

// A power supply: its wattage is what it delivers. An overloaded start breaks it with sparks.
// Models with a fan sound hum while the fan turns, following its speed as it spins up and down.
class Supply : public Hardware {
public:
    static constexpr float kSparkSeconds = 4;

    const platform::Template* spark = nullptr;
    bool sound = false;  // the model has a fan sound
    platform::Ref<platform::AudioSource> source;
    platform::Ref<FanSpin> fan;

    void Overload();
    void UpdatePower(bool on);

    void Start() override;

private:
    platform::Sequence FanSound();
    platform::Subscription power_;
};

}  // namespace qx::component
