/*
 * Drives a processor's clock from a slider and shows the resulting temperature. Start picks the
 * processor and resets its clock, and Update then does the automatic control, the achievement
 * timing and the display each frame. Changes by the player pass through OnSliderChangedFrequency,
 * which restarts the delay timer, while automatic ones go through Move, which leaves it running.
 */
#include "component/software/Overclock.h"

#include "component/CPU.h"
#include "component/Motherboard.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

std::string Overclock::FrequencyText(float gigahertz) { return Format("{0:0.##}", gigahertz) + "GHz"; }

void Overclock::Start() {
    App::Start();
    const os::OperatingSystem* os = system.get();
    const Motherboard* board = os ? os->Board() : nullptr;
    if (board) {
        for (Hardware* part : board->GetHardwares(HardwareType::CPU)) {
            if (auto* processor = dynamic_cast<CPU*>(part)) {
                cpu = processor;
                break;
            }
        }
    }
    CPU* processor = cpu.get();
    if (!processor) return;
    processor->frequency = processor->defaultFrequency;
    float shown = processor->defaultFrequency;
    // The slider may limit the value to its range, so it is read back and the clock matches what
    // the slider shows.
    if (Slider* slider = controlBar.get()) {
        slider->SetValueWithoutNotify(shown);
        shown = slider->value();
    }
    OnSliderChangedFrequency(shown);
    ShowTemperature();
}

void Overclock::OnSliderChangedFrequency(float value) {
    if (CPU* processor = cpu.get()) processor->frequency = value;
    if (Text* text = frequencyText.get()) text->SetText(FrequencyText(value));
    delay = 0;
}

void Overclock::OnToggleChangedAuto(bool value) { autoMode = value; }

void Overclock::Step(float gigahertz) {
    if (Slider* slider = controlBar.get()) slider->SetValue(slider->value() + gigahertz);
}

void Overclock::Move(float gigahertz) {
    Slider* slider = controlBar.get();
    if (!slider || gigahertz == 0) return;
    const float before = slider->value();
    slider->SetValueWithoutNotify(before + gigahertz);
    // At the end of the slider's range the value doesn't change, and there is nothing to pass on.
    const float value = slider->value();
    if (value == before) return;
    if (CPU* processor = cpu.get()) processor->frequency = value;
    if (Text* text = frequencyText.get()) text->SetText(FrequencyText(value));
}

void Overclock::ShowTemperature() {
    if (Text* text = CPU_temp.get(); text && cpu) text->SetText(Format("{0:0}", cpu->temperature) + "°C");
}

void Overclock::Update() {
    CPU* processor = cpu.get();
    if (!processor) return;
    const float dt = Time::deltaTime();
    const float temperature = processor->temperature;
    if (autoMode) {
        const bool hot = temperature > kHot;
        if (GameObject* notice = warning.get()) notice->SetActive(hot);
        if (hot) {
            // The correction grows with the excess: at 100 °C it is (100 - 90) × 0.1 = 1 GHz per
            // second, or 0.02 GHz in a 0.02 s frame. From 40 to 90 °C the clock is left alone.
            Move(-(temperature - kHot) * kBackOff * dt);
        } else if (temperature < kCool) {
            Move(kRise * dt);
        }
    }
    // The delay counts from the last manual change and stops growing once it reaches kSteady; from
    // then on the clock is compared each frame.
    if (delay < kSteady) {
        delay += dt;
    } else if (processor->frequency >= kMaximumPower && !GameServices::IsUnlocked(kMaximumPowerAchievement)) {
        GameServices::Unlock(kMaximumPowerAchievement);
    }
    labelDelay_ += dt;
    if (labelDelay_ >= kLabelInterval) {
        labelDelay_ = 0;
        ShowTemperature();
    }
    // A burnTemp of zero or less shows a full bar instead of dividing by it.
    if (Slider* bar = tempBar.get()) bar->SetValueWithoutNotify(processor->burnTemp > 0 ? temperature / processor->burnTemp : 1);
}

}  // namespace qx::component::software
