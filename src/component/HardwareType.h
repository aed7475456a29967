#pragma once

#include <cstdint>
#include <string_view>

namespace qx::component {

// The kinds of part a board collects. A slot has no kind of its own: it takes the kind of the
// board group it is listed in (CPU_fan holds coolers; drive and usb both hold drives).
enum class HardwareType : std::int32_t {
    CPU = 0,
    Cooler = 1,
    GPU = 2,
    RAM = 3,
    Drive = 4,
    Supply = 5,
    Output = 6,
};

inline constexpr HardwareType kAllHardwareTypes[] = {HardwareType::CPU,   HardwareType::Cooler, HardwareType::GPU,
                                                     HardwareType::RAM,   HardwareType::Drive,  HardwareType::Output,
                                                     HardwareType::Supply};

constexpr std::string_view HardwareTypeName(HardwareType type) {
    switch (type) {
        case HardwareType::CPU: return "CPU";
        case HardwareType::Cooler: return "Cooler";
        case HardwareType::GPU: return "GPU";
        case HardwareType::RAM: return "RAM";
        case HardwareType::Drive: return "Drive";
        case HardwareType::Supply: return "Supply";
        case HardwareType::Output: return "Output";
    }
    return "";
}

}  // namespace qx::component
