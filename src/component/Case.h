#pragma once

#include <memory>
#include <string>

#include "component/Motherboard.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

class HardwareSlot;

// A computer case: it holds the board in a hardware slot, lends the board its own slot groups
// while the board sits in it, carries the power button and lights it while the board is powered.
class Case : public platform::Component {
public:
    platform::Ref<platform::Renderer> button;
    std::shared_ptr<platform::Material> onMaterial;
    platform::Ref<HardwareSlot> motherboard;
    component::Motherboard::External external;
    std::shared_ptr<platform::Material> oldMat;

    HardwareSlot* Motherboard() const { return motherboard.get(); }
    component::Motherboard::External& External() { return external; }

    // The power button.
    void Switch();
    void MotherboardChanged();
    void UpdatePower(bool on);

    // The text the last press of the button showed ("" when it showed none).
    const std::string& LastNotice() const;

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Subscription changed_, power_;
    platform::Ref<component::Motherboard> board_;  // the board whose groups include ours
    std::string lastNotice_;
};

}  // namespace qx::component
