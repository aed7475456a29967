#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "component/software/os/WirelessDeviceList.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class GameObject;
}  // namespace qx::platform
namespace qx::ui {
class ListView;
}
namespace qx::component {
class Device;
}

namespace qx::component::software::os {

class OperatingSystem;

// The system's device picker: lists the paired devices of one kind (1 printer, 2 LED display,
// 3 camera) and connects to the chosen one, which must still be within the board's wireless
// range. The callback gets the live device, for the length of the call; a device that is not
// of the kind asked for (the list is a file on the drive, and files can lie) does not connect.
class DevicePicker : public platform::Component {
public:
    platform::Ref<platform::GameObject> noFound;  // shown when no paired device is of the kind
    platform::Ref<platform::Button> selectButton;
    platform::Ref<ui::ListView> listView;
    std::function<void(component::Device&)> callback;
    platform::Ref<OperatingSystem> os;
    std::vector<DeviceDetail> devices;  // row order
    std::int32_t type = 0;              // the kind asked for

    void PickDevice(OperatingSystem& os, std::function<void(component::Device&)> callback, std::int32_t kind);
    void Select();
    void Cancel();

private:
    void Bind();
    platform::Subscription selectionChanged_;
};

}  // namespace qx::component::software::os
