#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::component::software::os {

class OperatingSystem;

// A paired wireless device as the system remembers it: its name, its kind (1 printer, 2 LED
// display, 3 camera) and the item id the system connects to it by.
struct DeviceDetail {
    std::string name;
    std::int32_t type = 0;
    std::int32_t id = 0;

    DeviceDetail() = default;
    DeviceDetail(std::string name, std::int32_t type, std::int32_t id) : name(std::move(name)), type(type), id(id) {}
    friend bool operator==(const DeviceDetail&, const DeviceDetail&) = default;
};

// The paired devices, kept in the boot drive's hidden file "System/devices" as
// {"devices":[{"name","type","id"}, …]}. Made on demand; holds nothing between uses.
class WirelessDeviceList {
public:
    static constexpr const char* filePath = "System/devices";

    // The JSON root.
    struct Wrapper {
        std::vector<DeviceDetail> devices;
    };

    explicit WirelessDeviceList(OperatingSystem& os) : os(&os) {}
    OperatingSystem* os;

    // The stored list; empty when the file does not exist. A file that is not such a list reads
    // as empty, and entries of the wrong shape are left out: a drive's files are outside data.
    std::vector<DeviceDetail> ListAllDevices() const;
    // Writes the list and marks the file hidden.
    void Save(const std::vector<DeviceDetail>& devices) const;

    static std::string ToJson(const Wrapper& wrapper);
    static Wrapper FromJson(std::string_view text);
};

}  // namespace qx::component::software::os
