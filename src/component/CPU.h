#pragma once

#include "component/Hardware.h"
#include "platform/core/Math.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Renderer;
class Template;
}  // namespace qx::platform

namespace qx::component {

class ICooler;

// A processor. Powered, it heats in proportion to its clock; it loses heat to the room, or five
// times the difference a second to a cooler sitting directly on top of it (found by a short ray
// along its up direction every half second), and burns for good at burnTemp.
class CPU : public Hardware {
public:
    // Where the cooler probe looks: the default layer and fitted parts.
    platform::LayerMask layer = (1u << platform::Layers::kDefault) | (1u << platform::Layers::kFitted);
    platform::Color burnedColor{0.18f, 0.12f, 0.08f, 1};
    float defaultFrequency = 3;  // GHz, the model's nominal clock
    float frequency = 3;         // GHz, the current clock (overclocking changes it; not saved)
    float heat = 10;             // °C per second per GHz while powered
    float temperature = 20;      // °C; not saved
    float burnTemp = 150;        // °C
    const platform::Template* particle = nullptr;  // smoke shown when it burns
    platform::Ref<ICooler> cooler;
    bool cooling = false;  // a cooler was found at the last probe
    float delay = 0;       // s since the last probe
    platform::Ref<platform::Renderer> surface;  // what turns burnedColor; the first renderer when unset

    static constexpr float kProbeInterval = 0.5f;  // s
    static constexpr float kProbeLength = 0.1f;    // m

    bool HasCooling(ICooler*& found);
    void OverHeat();
    void Damage() override;
    std::string GetInfo() override;

    void Update() override;
    void FixedUpdate() override;

private:
    platform::Sequence Burn();
};

}  // namespace qx::component
