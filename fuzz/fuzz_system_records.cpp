// The operating system's records, read from files on a drive that a save brought in: the user
// record ("System/user") and the paired devices ("System/devices"). Neither reader may throw.
#include <string_view>

#include "component/software/os/OperatingSystem.h"
#include "component/software/os/WirelessDeviceList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx::component::software::os;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OperatingSystem::User user = OperatingSystem::User::FromJson(text);
    if (OperatingSystem::User::FromJson(user.ToJson()) != user) __builtin_trap();
    const WirelessDeviceList::Wrapper list = WirelessDeviceList::FromJson(text);
    if (WirelessDeviceList::FromJson(WirelessDeviceList::ToJson(list)).devices != list.devices) __builtin_trap();
    return 0;
}
