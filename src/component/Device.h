#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "save/ISave.h"

namespace qx::world {
class Item;
}

namespace qx::component {

// A wireless peripheral: an ordinary world item that a running board reaches while it lies within
// the board's wireless range, listed by name, kind and item id. Kinds the system asks for:
// 1 printer, 2 LED display, 3 camera. The peripherals derive from it.
class Device : public platform::Component, public save_management::ISave {
public:
    std::string deviceName;   // the model's name
    std::int32_t deviceType = 0;
    std::string customName;   // given by the player; saved
    platform::Ref<world::Item> item;  // on the same object, taken when created

    const std::string& DeviceName() const { return customName.empty() ? deviceName : customName; }
    std::int32_t DeviceType() const { return deviceType; }
    // The item's id: the key by which a system connects to it (0 without an item).
    std::int32_t Id() const;

    // A system app starts or stops using the device.
    virtual void OnDeviceStart() {}
    virtual void OnDeviceStop() {}

    void Awake() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;
};

}  // namespace qx::component
