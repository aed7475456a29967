#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/Hardware.h"
#include "component/HardwareType.h"
#include "component/software/os/BiosSettings.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Template;
}  // namespace qx::platform
namespace qx::component::software::os {
class ComputerSystem;
}

namespace qx::component {

class Device;
class Display;
class HardwareSlot;

// The hub of one computer. It gathers the parts held by its own slot groups and, while it sits
// in a case, by the case's; on the power button it checks that the assembly can start and that
// the supplies deliver what the parts draw, then powers every slot and starts the firmware as its
// ComputerSystem. While it runs, parts changing under it power it off (processor, supply), fault
// the system (memory, graphics) or join and leave the system's drives. It owns the link to one
// screen and the wireless range within which devices can be reached.
class Motherboard : public Hardware {
public:
    // One set of slot groups (a board's own, or a case's). Every group may be empty.
    struct External {
        std::vector<platform::Ref<HardwareSlot>> CPU, CPU_fan, GPU, RAM, drive, output, supply, usb;

        // The group of that name ("CPU", "CPU_fan", … "usb"), or null.
        std::vector<platform::Ref<HardwareSlot>>* Group(std::string_view name);
        const std::vector<platform::Ref<HardwareSlot>>* Group(std::string_view name) const;
        static constexpr std::string_view kGroupNames[] = {"CPU", "CPU_fan", "GPU", "RAM", "drive", "output", "supply", "usb"};
    };

    std::shared_ptr<platform::AudioClip> beepSound;
    const platform::Template* biosTemplate = nullptr;  // the firmware, started on every boot
    const platform::Template* explode = nullptr;
    External external;
    platform::Ref<Display> monitor;
    software::os::BiosSettings BiosSettings;
    float wirelessRange = 0;  // m; 0 reaches no device

    platform::AudioSource* Source() const { return source_.get(); }
    software::os::ComputerSystem* System() const { return system_.get(); }
    bool Running() const { return running_; }
    float WirelessRange() const { return wirelessRange; }
    // The groups in collection order: the board's own first, then its case's.
    std::vector<const External*> externals() const;

    using Hardware::Switch;
    // The power button.
    void Switch();
    // Checks, powers up and starts; returns the notice text (empty, a warning, or why not).
    std::string Boot();
    void BootSystem();
    // Replaces the running system with a new one from `cs`, booting from the storage-th ready drive.
    void SwitchSystem(int storage, const platform::Template* cs);
    void PowerOff(bool restart);
    void ForceDown();
    void Fault();
    void AddHardware(Hardware* hardware);
    void RemoveHardware(Hardware* hardware);
    void AddExternal(External& e);
    void RemoveExternal(External& e);

    std::vector<Hardware*> GetHardwares(HardwareType type) const;
    std::vector<Hardware*> GetAllHardwares(bool includeSupply) const;
    std::vector<HardwareSlot*> GetSlots(HardwareType type) const;
    std::vector<HardwareSlot*> GetAllSlots() const;
    static float GetWattage(const std::vector<Hardware*>& hardwares);

    void ConnectMonitor(Display& m);
    void ResetDisplay();

    // Devices strictly within wireless range, in scene order.
    std::vector<Device*> FindWirelessDevices() const;
    // The component T of the item with this id when it lies strictly within wireless range.
    template <class T>
    T* ConnectDevice(std::int32_t id) const {
        world::Item* item = ItemInRange(id);
        return item ? item->GetComponent<T>() : nullptr;
    }
    world::Item* ItemInRange(std::int32_t id) const;

    void Explode();

    // The text the last press of the button showed ("" when it showed none).
    const std::string& LastNotice() const { return lastNotice_; }

    void Awake() override;
    void OnDestroy() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

private:
    struct Attached {
        External* external;
        std::vector<platform::Subscription> subscriptions;
    };
    void DestroySystem();
    bool InRange(const platform::Transform& t) const;

    std::vector<Attached> externals_;
    platform::Ref<platform::AudioSource> source_;
    platform::Ref<software::os::ComputerSystem> system_;
    std::string lastNotice_;
    bool running_ = false;
};

}  // namespace qx::component
