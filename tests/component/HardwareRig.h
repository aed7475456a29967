#pragma once

// Small computers on real physics for the hardware tests: parts as boxes with bodies, a board with
// every slot group on one host, a case, generators, and a system that records what it is told.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/Case.h"
#include "component/Connector.h"
#include "component/Display.h"
#include "component/Hardware.h"
#include "component/HardwareSlot.h"
#include "component/Motherboard.h"
#include "component/software/os/ComputerSystem.h"
#include "frame/Main.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/SlotInsert.h"
#include "support/World.h"

namespace qx::test {

// Counts what the board asks of its system; the power button switches the board off.
struct ProbeSystem : component::software::os::ComputerSystem {
    int powerClicks = 0;
    int faults = 0;
    void PowerClicked() override {
        ++powerClicks;
        Board()->PowerOff(false);
    }
    void Fault() override { ++faults; }
    std::string_view SystemName() const override { return "ProbeSystem"; }

protected:
    void BootSystem() override {}
};

inline const platform::Template& ProbeSystemTemplate() {
    static const platform::Template& t = platform::Resources::Register("Systems/Probe", [] {
        auto go = platform::GameObject::Make<platform::RectTransform>("Probe System");
        go->AddComponent<ProbeSystem>();
        return go;
    });
    return t;
}

// A screen whose canvas is just a rectangle; enough for linking and hand-over.
struct TestDisplay : component::Display {
    int resets = 0;
    void ResetCanvas() override { ++resets; }
};

inline platform::GameObject* Live(std::unique_ptr<platform::GameObject> go) {
    return platform::GameObject::Attach(std::move(go));
}

// A detached box with a body, tagged, carrying T (not yet live: set fields, then Live()).
template <class T>
std::pair<std::unique_ptr<platform::GameObject>, T*> Detached(const std::string& name, const std::string& tag,
                                                            platform::Vector3 position, platform::Vector3 size,
                                                            float mass = 0.2f) {
    auto go = platform::GameObject::Make(name);
    go->SetTag(tag);
    go->transform().SetPosition(position);
    go->template AddComponent<platform::BoxCollider>().SetSize(size);
    go->template AddComponent<platform::Rigidbody>().SetMass(mass);
    T* part = &go->template AddComponent<T>();
    return {std::move(go), part};
}

template <class T>
T& MakePart(const std::string& name, const std::string& tag, platform::Vector3 position, platform::Vector3 size,
            float wattage = 0, float mass = 0.2f) {
    auto [go, part] = Detached<T>(name, tag, position, size, mass);
    if constexpr (std::is_base_of_v<component::Hardware, T>) part->wattage = wattage;
    Live(std::move(go));
    return *part;
}

inline component::HardwareSlot& AddSlot(platform::GameObject& host, const std::string& name, const std::string& target,
                                        platform::Vector3 local, platform::Vector3 size,
                                        std::vector<std::uint8_t> matches = {}) {
    platform::GameObject* s = host.CreateChild(name);
    s->transform().SetLocalPosition(local);
    auto& box = s->AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    auto& slot = s->AddComponent<component::HardwareSlot>();
    slot.target = target;
    slot.matches = std::move(matches);
    return slot;
}

// A board plate whose top is at position.y + 0.01, with every group on it. Processor i sits at
// x = 0.1 i with its cooler slot right above it, so a fitted cooler is where the probe looks.
struct BoardLayout {
    int processors = 1;
    int memory = 2;
    int graphics = 1;
    int drives = 1;
    int usb = 1;
    int supplies = 1;
    bool kinematic = true;
    float wirelessRange = 3;
};

inline component::Motherboard& MakeBoard(platform::Vector3 position, BoardLayout layout = {}) {
    using platform::Vector3;
    auto [go, board] = Detached<component::Motherboard>("Board", "Motherboard", position, {0.3f, 0.02f, 0.3f}, 1.0f);
    go->GetComponent<platform::Rigidbody>()->SetIsKinematic(layout.kinematic);
    go->AddComponent<platform::AudioSource>();  // as a real board's: its systems' sounds play on it
    board->wirelessRange = layout.wirelessRange;
    board->biosTemplate = &ProbeSystemTemplate();
    auto& e = board->external;
    for (int i = 0; i < layout.processors; ++i) {
        e.CPU.emplace_back(&AddSlot(*go, "CPU" + std::to_string(i), "CPU", {0.1f * i, 0.03f, 0}, {0.06f, 0.04f, 0.06f}));
        e.CPU_fan.emplace_back(&AddSlot(*go, "Fan" + std::to_string(i), "Cooler", {0.1f * i, 0.075f, 0}, {0.08f, 0.04f, 0.08f}));
    }
    for (int i = 0; i < layout.memory; ++i)
        e.RAM.emplace_back(&AddSlot(*go, "RAM" + std::to_string(i), "RAM", {-0.12f, 0.03f, -0.1f + 0.05f * i}, {0.02f, 0.04f, 0.04f}));
    for (int i = 0; i < layout.graphics; ++i)
        e.GPU.emplace_back(&AddSlot(*go, "GPU" + std::to_string(i), "GPU", {0.05f, 0.03f, 0.12f + 0.1f * i}, {0.2f, 0.04f, 0.05f}));
    for (int i = 0; i < layout.drives; ++i)
        e.drive.emplace_back(&AddSlot(*go, "Drive" + std::to_string(i), "Drive", {0.3f + 0.15f * i, 0.05f, 0.3f}, {0.1f, 0.06f, 0.1f}));
    for (int i = 0; i < layout.usb; ++i)
        e.usb.emplace_back(&AddSlot(*go, "USB" + std::to_string(i), "USB", {-0.3f - 0.1f * i, 0.05f, 0.3f}, {0.05f, 0.05f, 0.05f}));
    for (int i = 0; i < layout.supplies; ++i)
        e.supply.emplace_back(&AddSlot(*go, "Supply" + std::to_string(i), "Supply", {0.2f * i, 0.1f, -0.4f}, {0.15f, 0.15f, 0.15f}));
    e.output.emplace_back(&AddSlot(*go, "Output0", "Output", {0.4f, 0.05f, -0.1f}, {0.05f, 0.05f, 0.05f}));
    Live(std::move(go));
    return *board;
}

// The slot's volume centre in the world.
inline platform::Vector3 VolumeCentre(const component::Slot& slot) { return slot.VolumeCentre(); }

inline frame::Main& MakeMain() {
    return platform::GameObject::Create("Main")->AddComponent<frame::Main>();
}

}  // namespace qx::test
