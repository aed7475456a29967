#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "component/software/os/WirelessDeviceList.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class GameObject;
class InputField;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

class DeviceItem;

// The device manager: the paired wireless devices and those in the board's range, which the
// player pairs, unpairs and renames. The pairings live in the rows until the app closes; only
// then are they written to "System/devices".
class MyDevices : public App {
public:
    static constexpr double kSearchSeconds = 2;

    struct DeviceIcon {
        std::int32_t type = 0;
        std::shared_ptr<platform::Sprite> icon;
    };

    platform::Template deviceItemTemplate{"DeviceItem", nullptr};
    platform::Ref<platform::Transform> deviceItemParent;
    platform::Ref<platform::GameObject> loading;
    std::vector<DeviceIcon> deviceIcons;
    std::shared_ptr<platform::Sprite> unknownDeviceIcon;
    platform::Ref<platform::InputField> deviceNameInput;
    std::vector<platform::Ref<DeviceItem>> selections;
    platform::Ref<DeviceItem> selected;

    void Open(const std::string& content) override;
    DeviceItem* AddToList(const os::DeviceDetail& detail, const std::string& status, bool connected);
    std::shared_ptr<platform::Sprite> GetDeviceIcon(std::int32_t type) const;
    // Starts a search unless one runs.
    void RefreshDevice();
    void RenameDevice(DeviceItem& row);
    void ApplyRename();
    void Close() override;

    bool Searching() const { return static_cast<bool>(search_); }

private:
    platform::Sequence Search();
    platform::SequenceHandle search_;
};

}  // namespace qx::component::software
