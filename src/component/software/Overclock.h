#pragma once

#include "component/software/App.h"

namespace qx::platform {
class GameObject;
class Slider;
class Text;
}  // namespace qx::platform
namespace qx::component {
class CPU;
}

namespace qx::component::software {

// Sets the clock of the computer's first processor with a slider (whose range is the window's),
// and in automatic mode backs it off while the processor runs hot and pushes it up while it runs
// cool. The processor heats with its clock, so the temperature follows. Every opening starts
// from the processor's default clock.
class Overclock : public App {
public:
    static constexpr float kHot = 90, kCool = 40;   // °C
    static constexpr float kBackOff = 0.1f;         // GHz per second for each degree above kHot
    static constexpr float kRise = 2;               // GHz per second below kCool
    static constexpr float kSteady = 5;             // s without a manual change
    static constexpr float kMaximumPower = 10;      // GHz held that long: the achievement
    static constexpr float kLabelInterval = 0.5f;   // s
    static constexpr float kStep = 0.1f;            // GHz per press of a step button
    static constexpr const char* kMaximumPowerAchievement = "achievement_maximum_power";

    platform::Ref<platform::Slider> controlBar;
    platform::Ref<platform::Slider> tempBar;  // 0 to 1
    platform::Ref<platform::GameObject> warning;
    platform::Ref<platform::Text> frequencyText;
    platform::Ref<platform::Text> CPU_temp;
    platform::Ref<component::CPU> cpu;
    bool autoMode = true;  // the automatic mode
    float delay = 0;

    void OnSliderChangedFrequency(float value);
    void OnToggleChangedAuto(bool value);
    // A step button: the slider by this many GHz, as if dragged.
    void Step(float gigahertz);

    void Start() override;
    void Update() override;

    // The clock as shown: "3.5GHz".
    static std::string FrequencyText(float gigahertz);

private:
    // An automatic move: the clock follows the slider without counting as the player's change.
    void Move(float gigahertz);
    void ShowTemperature();
    float labelDelay_ = 0;
};

}  // namespace qx::component::software
