#pragma once

#include "component/Hardware.h"
#include "component/ICooler.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class ParticleSystem;
}

namespace qx::component {

// A container of liquid nitrogen set on a processor: while it holds any, it pulls towards -196 °C.
// The nitrogen boils off over time, and a tilted container spills down to its tilt; an open
// tank's refill zone fills it again. Its own power plays no part.
class ContainerCooler : public Hardware, public ICooler {
public:
    static constexpr float kBoilingPoint = -196;  // °C

    float cooling = 0.1f;      // per second towards the room when empty
    float temperature = 20;    // °C
    float loss = 0;            // fill fraction boiled off per second
    float amount = 1;          // fill fraction, 0 to 1
    platform::Ref<platform::ParticleSystem> particle;  // the vapour

    float Temperature() const override { return temperature; }
    void SetTemperature(float celsius) override { temperature = celsius; }

    std::string GetInfo() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    void Refill(platform::Collider& other);
};

}  // namespace qx::component
