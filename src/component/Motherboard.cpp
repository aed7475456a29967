/*
 * Runs a computer from the parts in its slots. AddExternal subscribes to a set of slots, whose
 * events reach the running system or cut the power; the Get methods read the same sets afresh
 * whenever parts are counted. Switch leads through Boot, which checks parts and wattage, to
 * BootSystem, which starts the BIOS template through SwitchSystem; PowerOff takes it all down.
 * running_ and system_ are separate states: after a failed start a board can run without a system.
 * The monitor shows the current system's screen and is changed through ConnectMonitor and
 * ResetDisplay.
 */
#include "component/Motherboard.h"

#include <nlohmann/json.hpp>
#include <span>

#include "component/Device.h"
#include "component/Display.h"
#include "component/HardwareSlot.h"
#include "component/Supply.h"
#include "component/software/os/ComputerSystem.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"
#include "platform/ui/RectTransform.h"
#include "save/SaveKeys.h"

namespace qx::component {

using namespace qx::platform;
using frame::Localization;

namespace {

constexpr const char* kFastBuildAchievement = "achievement_fast_builder";
constexpr const char* kFastestBuildBoard = "leaderboard_fastest_build";

// The groups a kind of part is collected from, in order.
std::span<const std::string_view> GroupsOf(HardwareType type) {
    // Each name must be one that External::Group knows, because GetSlots and GetHardwares
    // dereference its answer unchecked. Drives come from two groups, so usb slots are listed after
    // the drive ones.
    static constexpr std::string_view kCPU[] = {"CPU"}, kCooler[] = {"CPU_fan"}, kGPU[] = {"GPU"}, kRAM[] = {"RAM"},
                                      kDrive[] = {"drive", "usb"}, kSupply[] = {"supply"}, kOutput[] = {"output"};
    switch (type) {
        case HardwareType::CPU: return kCPU;
        case HardwareType::Cooler: return kCooler;
        case HardwareType::GPU: return kGPU;
        case HardwareType::RAM: return kRAM;
        case HardwareType::Drive: return kDrive;
        case HardwareType::Supply: return kSupply;
        case HardwareType::Output: return kOutput;
    }
    return {};
}

// True also means that Main exists, which Switch relies on when it fades the notice in.
bool ShowsNotices() {
    frame::Main* main = frame::Main::Instance();
    return main && !main->hardcore;
}

}  // namespace

std::vector<Ref<HardwareSlot>>* Motherboard::External::Group(std::string_view name) {
    if (name == "CPU") return &CPU;
    if (name == "CPU_fan") return &CPU_fan;
    if (name == "GPU") return &GPU;
    if (name == "RAM") return &RAM;
    if (name == "drive") return &drive;
    if (name == "output") return &output;
    if (name == "supply") return &supply;
    if (name == "usb") return &usb;
    return nullptr;
}

const std::vector<Ref<HardwareSlot>>* Motherboard::External::Group(std::string_view name) const {
    return const_cast<External*>(this)->Group(name);
}

void Motherboard::Awake() {
    source_ = GetComponent<AudioSource>();
    AddExternal(external);
}

void Motherboard::OnDestroy() {
    // The subscriptions are dropped first, so that slot events do not reach a board whose system
    // is being taken down.
    externals_.clear();
    DestroySystem();
}

std::vector<const Motherboard::External*> Motherboard::externals() const {
    std::vector<const External*> out;
    out.reserve(externals_.size());
    for (const Attached& a : externals_) out.push_back(a.external);
    return out;
}

// Keeps a pointer to e, so e must stay at its address until RemoveExternal. Slots are subscribed
// to as they are now; one put into a group later is found by GetSlots, but its events are not
// heard. A change at a CPU or supply slot cuts the power, at a GPU or RAM slot it faults the
// system, and drive and usb parts are passed on to the system. Cooler and output slots are not
// watched.
void Motherboard::AddExternal(External& e) {
    Attached attached{&e, {}};
    auto& subs = attached.subscriptions;
    auto watch = [&](std::vector<Ref<HardwareSlot>>& group, auto handler) {
        for (Ref<HardwareSlot>& slot : group) {
            if (slot) subs.push_back(slot->onChanged.Subscribe(handler));
        }
    };
    auto relay = [&](std::vector<Ref<HardwareSlot>>& group) {
        for (Ref<HardwareSlot>& slot : group) {
            if (!slot) continue;
            subs.push_back(slot->HardwareConnected.Subscribe([this](Hardware* h) { AddHardware(h); }));
            subs.push_back(slot->HardwareDisconnected.Subscribe([this](Hardware* h) { RemoveHardware(h); }));
        }
    };
    watch(e.CPU, [this] { ForceDown(); });
    watch(e.GPU, [this] { Fault(); });
    watch(e.RAM, [this] { Fault(); });
    relay(e.drive);
    watch(e.supply, [this] { ForceDown(); });
    relay(e.usb);
    externals_.push_back(std::move(attached));
}

void Motherboard::RemoveExternal(External& e) {
    std::erase_if(externals_, [&e](const Attached& a) { return a.external == &e; });
}

void Motherboard::ForceDown() {
    if (running_) PowerOff(false);
}

void Motherboard::Fault() {
    if (running_ && system_) system_->Fault();
}

void Motherboard::AddHardware(Hardware* hardware) {
    if (running_ && system_) system_->AddHardware(hardware);
}

void Motherboard::RemoveHardware(Hardware* hardware) {
    if (running_ && system_) system_->RemoveHardware(hardware);
}

std::vector<HardwareSlot*> Motherboard::GetSlots(HardwareType type) const {
    std::vector<HardwareSlot*> out;
    for (const Attached& a : externals_) {
        for (std::string_view name : GroupsOf(type)) {
            for (const Ref<HardwareSlot>& slot : *a.external->Group(name)) {
                if (slot) out.push_back(slot.get());
            }
        }
    }
    return out;
}

std::vector<Hardware*> Motherboard::GetHardwares(HardwareType type) const {
    std::vector<Hardware*> out;
    for (const Attached& a : externals_) {
        for (std::string_view name : GroupsOf(type)) {
            for (const Ref<HardwareSlot>& slot : *a.external->Group(name)) {
                if (slot && slot->Ready() && slot->Hardware()) out.push_back(slot->Hardware());
            }
        }
    }
    return out;
}

std::vector<Hardware*> Motherboard::GetAllHardwares(bool includeSupply) const {
    std::vector<Hardware*> out;
    for (HardwareType type : kAllHardwareTypes) {
        // Supplies are left out when demand is summed, since their wattage is what they give, not
        // what they draw.
        if (type == HardwareType::Supply && !includeSupply) continue;
        for (Hardware* h : GetHardwares(type)) out.push_back(h);
    }
    return out;
}

std::vector<HardwareSlot*> Motherboard::GetAllSlots() const {
    std::vector<HardwareSlot*> out;
    for (HardwareType type : kAllHardwareTypes) {
        for (HardwareSlot* s : GetSlots(type)) out.push_back(s);
    }
    return out;
}

float Motherboard::GetWattage(const std::vector<Hardware*>& hardwares) {
    float sum = 0;
    for (const Hardware* h : hardwares) sum += h->wattage;
    return sum;
}

void Motherboard::Switch() {
    lastNotice_.clear();
    if (running_) {
        if (system_) {
            system_->PowerClicked();
        } else {
            PowerOff(false);  // a board running without a system has nothing to ask
        }
        return;
    }
    std::string text = Boot();
    if (!ShowsNotices()) return;
    lastNotice_ = text;
    frame::Main::Instance()->FadeText(text);
}

// Returns the notice for the player, empty when there is nothing to report. A missing processor,
// memory or supply stops the boot; too few coolers only warn, so two processors with one cooler
// get the orange line and can still start.
std::string Motherboard::Boot() {
    std::string text;
    auto line = [&text](const char* color, const char* key) {
        text += color + Localization::GetText(key) + "</color>\n";
    };
    const std::size_t processors = GetHardwares(HardwareType::CPU).size();
    const bool noProcessor = processors == 0;
    const bool noMemory = GetHardwares(HardwareType::RAM).empty();
    const std::vector<Hardware*> supplies = GetHardwares(HardwareType::Supply);
    if (noProcessor) line("<color=red>", "Processor Missing!");
    if (noMemory) line("<color=red>", "Ram Missing!");
    if (supplies.empty()) line("<color=red>", "Supply Missing!");
    if (GetHardwares(HardwareType::Cooler).size() < processors) line("<color=Orange>", "Cooler Missing!");
    if (noProcessor || noMemory || supplies.empty()) return text;

    const float available = GetWattage(supplies);
    const float required = GetWattage(GetAllHardwares(false));
    Log::Debug("Wattage: " + FloatToString(required));
    // Equal is enough: supplies of 300 and 250 carry parts of 550, while parts of 560 make every
    // supply fail below.
    if (required <= available) {
        BootSystem();
        return text;
    }
    // Held as Ref because one failing supply may take others with it; those already gone are
    // skipped.
    std::vector<Ref<Hardware>> doomed(supplies.begin(), supplies.end());
    for (const Ref<Hardware>& h : doomed) {
        if (!h) continue;
        if (auto* supply = dynamic_cast<Supply*>(h.get())) {
            supply->Overload();
        } else {
            h->Damage();
        }
    }
    // Replaces the text gathered so far, a cooler warning included.
    return "<color=red>" + Localization::GetText("Supply Overload!") + " (" + FloatToString(required) + "W)</color>";
}

void Motherboard::BootSystem() {
    // Set before the slots are switched, so a change they report already finds the board running.
    running_ = true;
    for (HardwareSlot* slot : GetAllSlots()) slot->Switch(true);
    Hardware::Switch(true, false);
    if (source_ && beepSound) source_->PlayOneShot(beepSound);
    SwitchSystem(-1, biosTemplate);
    if (monitor) {
        monitor->Switch(true, false);
        monitor->AllowZoom(true);
    }
    frame::Main* main = frame::Main::Instance();
    // Every successful boot comes here, restarts too. A playTime of 45.5 unlocks the achievement
    // and is submitted as 45500.
    if (main && !main->example) {
        if (main->playTime < 60) GameServices::Unlock(kFastBuildAchievement);
        GameServices::SubmitScore(kFastestBuildBoard, static_cast<std::int64_t>(main->playTime * 1000.0f), true);
    }
}

void Motherboard::DestroySystem() {
    if (!system_) return;
    GameObject& go = system_->gameObject();
    // Cleared before the object is switched off, so anything called back from it finds no system.
    system_ = nullptr;
    // Gone from the screen and its work stopped now; freed at the end of the frame.
    go.SetActive(false);
    Destroy(&go);
}

// The old system is gone even when no new one can be made. running_ is not touched, so a failed
// start leaves a running board without a system, the case Switch answers by powering off.
void Motherboard::SwitchSystem(int storage, const Template* cs) {
    DestroySystem();
    if (!cs) {
        Log::Error(gameObject().name() + " has no system to start");
        return;
    }
    GameObject* go = engine().Instantiate(*cs, &transform());
    if (!go) return;
    auto* system = go->GetComponent<software::os::ComputerSystem>();
    if (!system) {
        Log::Error("the template " + cs->name() + " holds no computer system");
        Destroy(go);
        return;
    }
    // Set before Init, which receives the board and may call back into it. The check below reads
    // system_ again, since Init could have replaced or ended the system.
    system_ = system;
    system->Init(*this, storage);
    if (monitor && system_ && system_->Screen()) monitor->ApplyScreen(*system_->Screen());
}

void Motherboard::PowerOff(bool restart) {
    // Cleared first, so slot events raised while switching off do not come back here through
    // ForceDown.
    running_ = false;
    Hardware::Switch(false, false);
    for (HardwareSlot* slot : GetAllSlots()) slot->Switch(false);
    if (monitor) {
        monitor->AllowZoom(false);
        monitor->Switch(false, false);
    }
    DestroySystem();
    if (restart) {
        // Boot checks the parts anew a second later. Its notice is dropped, so a restart with a
        // part missing leaves the board off without a message.
        Invoke([this] { (void)Boot(); }, 1.0f);
    }
}

void Motherboard::ConnectMonitor(Display& m) {
    if (m.Damaged() || monitor == &m) return;
    if (monitor) monitor->DisconnectBoard();
    m.ConnectBoard(*this);
    if (system_ && system_->Screen()) m.ApplyScreen(*system_->Screen());
    m.AllowZoom(running_);
    // Set only after the old display has let go, since ResetDisplay sets monitor to null.
    monitor = &m;
}

void Motherboard::ResetDisplay() {
    if (system_) {
        if (RectTransform* rect = system_->Screen()) {
            // The screen belongs to the system, so it returns under the board instead of staying
            // with the display.
            rect->SetParent(&transform(), false);
            rect->SetLocalPosition(Vector3(0));
        }
    }
    monitor = nullptr;
}

bool Motherboard::InRange(const Transform& t) const {
    return glm::length(t.position() - transform().position()) < wirelessRange;
}

std::vector<Device*> Motherboard::FindWirelessDevices() const {
    std::vector<Device*> out;
    // InRange compares strictly, so a range of 0 could match nothing; returning here saves the
    // search through the scene.
    if (wirelessRange <= 0) return out;
    for (Device* device : FindObjectsOfType<Device>()) {
        if (InRange(device->transform())) out.push_back(device);
    }
    return out;
}

world::Item* Motherboard::ItemInRange(std::int32_t id) const {
    frame::Main* main = frame::Main::Instance();
    world::Item* item = main ? main->GetItemById(id) : nullptr;
    return item && InRange(item->transform()) ? item : nullptr;
}

void Motherboard::Explode() {
    if (explode) engine().Instantiate(*explode, transform().position(), transform().rotation());
    Damage();
}

void Motherboard::ToData(nlohmann::ordered_json& data) {
    // 0 stands for no monitor, and FromData skips it.
    save_management::SetKey(data, "monitorId", monitor ? monitor->Id() : 0);
    save_management::SetKey(data, "bios", BiosSettings.ToJson());
    Hardware::ToData(data);
}

void Motherboard::FromData(const nlohmann::ordered_json& data) {
    const std::int32_t monitorId = Json::GetInt(data, "monitorId", 0);
    // Data without a bios entry leaves the settings the board already has.
    if (auto it = data.find("bios"); it != data.end() && !it->is_null()) {
        BiosSettings = software::os::BiosSettings::FromJson(*it);
    }
    if (monitorId != 0) {
        frame::Main* main = frame::Main::Instance();
        // The display has to be known to Main by now. An id that is unknown, or that belongs to
        // another kind of item, connects nothing.
        if (auto* display = main ? dynamic_cast<Display*>(main->GetItemById(monitorId)) : nullptr) ConnectMonitor(*display);
    }
    Hardware::FromData(data);
}

}  // namespace qx::component
