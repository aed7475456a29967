/*
 * Keeps the air conditioner and its wall panel in step: the button and slider act on the unit, and
 * Update reads the unit back, so changes from elsewhere show too.
 */
#include "content/RoomFixtures.h"

#include <cmath>

#include "component/AirConditioner.h"
#include "platform/core/Format.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

void AcPowerButton::Hit() {
    if (airConditioner) airConditioner->Switch();
}

// Needs the slider to be set already; without one nothing is subscribed.
void AcPanel::Start() {
    if (!slider) return;
    changed_ = slider->onValueChanged.Subscribe([this](float f) {
        if (airConditioner && slider && slider->interactable()) airConditioner->ChangeTemperature(f);
    });
}

void AcPanel::Update() {
    component::AirConditioner* ac = airConditioner.get();
    if (!ac) return;
    const float target = ac->TargetTemperature();
    if (target != shownTarget_) {
        shownTarget_ = target;
        if (label) label->SetText(Format("{0:0}°C", target));
        const float span = ac->maxTemperature - ac->minTemperature;
        // Set without notifying, or following the unit would call ChangeTemperature again. In a
        // range of 16 to 30, a target of 23 gives 7 / 14 = 0.5.
        if (slider && span > 0) slider->SetValueWithoutNotify((target - ac->minTemperature) / span);
    }
    const int power = ac->Power() ? 1 : 0;
    if (power != shownPower_ && powerLamp) {
        shownPower_ = power;
        Material& m = *powerLamp->material();
        m.SetColor(power ? Color(0.2f, 0.85f, 0.3f) : Color(0.75f, 0.2f, 0.18f));
        m.SetColor("_EmissionColor", power ? Color(0.1f, 0.7f, 0.2f) : Color(0.25f, 0.04f, 0.03f));
        m.EnableKeyword("_EMISSION");
    }
}

}  // namespace qx::content
