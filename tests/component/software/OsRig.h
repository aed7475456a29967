#pragma once

// A computer that boots the operating system from its first drive, with helpers to go through
// start-up and log-in the way the clock and a player would.

#include <memory>
#include <string>
#include <vector>

#include "SystemRig.h"
#include "component/Device.h"
#include "component/software/File.h"
#include "component/software/FileIcon.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDriver.h"
#include "world/Item.h"

namespace qx::test {

using component::software::File;
using component::software::os::OperatingSystem;

inline std::shared_ptr<File> Program(const std::string& name, std::int32_t size = 100) {
    return std::make_shared<File>(name + ".exe", "", false, size);
}
inline std::shared_ptr<File> Plain(const std::string& path, const std::string& content = "", bool hidden = false) {
    return std::make_shared<File>(path, content, hidden, 0);
}

struct OsComputer {
    static constexpr double kSettle = 0.6;     // s for the desktop to fade in

    World& world;
    SystemComputer pc;
    component::Storage& drive;

    // The system drive holds the boot file and `files`; its score sets the start-up's length.
    OsComputer(World& w, std::vector<std::shared_ptr<File>> files = {}, std::int32_t score = 10000, int drives = 2)
        : world(w), pc(w, drives, 1), drive(pc.AddDrive("System", 500000, "qxos")) {
        drive.score = score;
        for (auto& f : files) drive.files.push_back(std::move(f));
    }

    OperatingSystem* os() const { return pc.System<OperatingSystem>(); }

    // Switches on and runs the firmware until the operating system has taken over (in the frame
    // in which it started).
    OperatingSystem& PowerOn() {
        pc.board().Switch();
        for (int frame = 0; frame < 200 && !os(); ++frame) world.Frame();
        OperatingSystem* system = os();
        EXPECT_NE(system, nullptr) << "running: " << pc.SystemName();
        return *system;
    }
    // On, through start-up and a log-in without password, to the desktop.
    OperatingSystem& BootToDesktop() {
        OperatingSystem& system = PowerOn();
        world.Advance(OperatingSystem::StartupSeconds(system.storageScore) + OperatingSystem::kLoginWait + kSettle);
        EXPECT_TRUE(system.Ready());
        return system;
    }
    // The power button of a running computer, then the shut-down to its end.
    void ShutDown() {
        pc.board().Switch();
        world.Advance(OperatingSystem::kMaxShutdown + 0.1);
        EXPECT_FALSE(pc.board().Running());
    }

    // The middle of an element in the units of the screen's canvas.
    platform::Vector2 CanvasPoint(platform::GameObject& element) const {
        platform::Vector3 corners[4];
        static_cast<platform::RectTransform&>(element.transform()).GetWorldCorners(corners);
        const platform::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        const platform::Vector3 local = pc.Canvases()[0]->rectTransform().InverseTransformPoint(middle);
        return {local.x, local.y};
    }

    void TypePassword(const std::string& text) {
        OperatingSystem& system = *os();
        platform::UiDriver::Type(*system.passwordInput, text);
    }

    // The paths of the boot drive's files, in list order.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& f : drive.files) out.push_back(f->path);
        return out;
    }
    // The paths the desktop's icons stand for, in their order (hidden ones included; read it after
    // the frame in which icons were rebuilt, when the old ones are gone).
    std::vector<std::string> IconPaths() const {
        std::vector<std::string> out;
        platform::Transform& icons = *os()->iconParent;
        for (std::size_t i = 0; i < icons.childCount(); ++i) {
            auto* icon = icons.GetChild(i)->gameObject().GetComponent<component::software::FileIcon>();
            if (icon && icon->File()) out.push_back(icon->File()->path);
        }
        return out;
    }
};

// A wireless device lying near a board: a kinematic box that is an item.
template <class T = component::Device>
T& MakeDevice(const std::string& name, std::int32_t type, platform::Vector3 at) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<platform::BoxCollider>().SetSize({0.2f, 0.1f, 0.2f});
    go->AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    go->AddComponent<world::Item>();
    T& device = go->AddComponent<T>();
    device.deviceName = name;
    device.deviceType = type;
    return device;
}

}  // namespace qx::test
