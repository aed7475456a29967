#pragma once

#include "component/Hardware.h"
#include "component/ICooler.h"

namespace qx::component {

// An air cooler: it takes a processor's heat and sheds it to the room, fast while powered.
class Cooler : public Hardware, public ICooler {
public:
    float cooling = 3;                // per second towards the room while powered
    float coolingWithoutPower = 0.1f;  // the same, unpowered or broken
    float temperature = 20;            // °C
    float burnTemp = 150;              // °C

    float Temperature() const override { return temperature; }
    void SetTemperature(float celsius) override { temperature = celsius; }

    void FixedUpdate() override;
};

}  // namespace qx::component
