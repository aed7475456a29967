/*
 * Drifts the cooler's temperature towards the room's and breaks it at burnTemp.
 */
#include "component/Cooler.h"

#include "component/AirConditioner.h"
#include "platform/scene/Time.h"

namespace qx::component {

void Cooler::FixedUpdate() {
    const float room = AirConditioner::temperature;
    if (temperature != room) {
        // At 70 °C in a 20 °C room: 150 °C a second powered, 5 otherwise.
        const float k = Power() && !Damaged() ? cooling : coolingWithoutPower;
        temperature -= (temperature - room) * platform::Time::deltaTime() * k;
    }
    if (temperature >= burnTemp) Damage();
}

}  // namespace qx::component
