#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/IReceiverDown.h"

namespace qx::platform {
class Renderer;
class Slider;
class Text;
}  // namespace qx::platform
namespace qx::component {
class AirConditioner;
}

namespace qx::content {

// Holds the event wiring a room's builder makes between its objects ("the switch turns the
// lamp"), so each connection ends when the room does.
class SceneBindings : public platform::Component {
public:
    std::vector<platform::Subscription> subscriptions;
};

// The air conditioner's power button on its wall panel (tapped in the room).
class AcPowerButton : public platform::Component, public ui::IReceiverDown {
public:
    platform::Ref<component::AirConditioner> airConditioner;
    void Hit() override;
};

// The air conditioner's panel: its slider sets the target temperature, its label shows it, and
// its lamp shows whether the unit runs. It follows the unit, whoever changes it (a loaded room).
class AcPanel : public platform::Component {
public:
    platform::Ref<component::AirConditioner> airConditioner;
    platform::Ref<platform::Slider> slider;  // 0 to 1 across the unit's range
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Renderer> powerLamp;

    void Start() override;
    void Update() override;

private:
    float shownTarget_ = -1000;
    int shownPower_ = -1;
    platform::Subscription changed_;
};

}  // namespace qx::content
