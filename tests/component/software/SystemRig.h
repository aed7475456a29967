#pragma once

// A computer whose board starts the real firmware, with a screen whose canvas the tests read and
// tap as a player would: the whole 1024 × 768 screen shows on the headless window.

#include <string>
#include <vector>

#include "../Computer.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/Bios.h"
#include "content/os/SystemScreens.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDriver.h"
#include "support/SystemScreens.h"

namespace qx::test {

struct ScreenDisplay : component::Display {
    void ResetCanvas() override {}
};

class SystemWorld : public World {
public:
    SystemWorld() {
        platform::EventSystem::Install(engine());
        UseSystemScreensInEnglish();
        MakeMain();
    }
};

// A screen off to the side: an overlay canvas scaled so that a 1024 × 768 area fits the 720-pixel
// high headless screen, that area receiving the system.
inline ScreenDisplay& MakeScreen() {
    auto [go, display] = Detached<ScreenDisplay>("Screen", "Monitor", {0, 0, 8}, {0.5f, 0.3f, 0.05f}, 1.0f);
    go->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
    platform::GameObject* canvasObject = go->CreateChild<platform::RectTransform>("Canvas");
    canvasObject->SetLayer(platform::Layers::kUI);
    canvasObject->AddComponent<platform::Canvas>().SetScaleFactor(720.0f / 768.0f);
    platform::GameObject* area = canvasObject->CreateChild<platform::RectTransform>("Screen Area");
    area->SetLayer(platform::Layers::kUI);
    static_cast<platform::RectTransform&>(area->transform()).Place({0.5f, 0.5f}, content::system_screen::kSize);
    display->screenCanvas = &static_cast<platform::RectTransform&>(area->transform());
    Live(std::move(go));
    return *display;
}

// A computer with the kit, `drives` drive slots and `usb` ports, a screen, and the firmware.
struct SystemComputer {
    World& world;
    Computer pc;
    ScreenDisplay& screen;

    explicit SystemComputer(World& w, int drives = 2, int usb = 1) : world(w), pc(w, Layout(drives, usb)), screen(MakeScreen()) {
        pc.board.biosTemplate = platform::Resources::Load(component::software::os::Bios::kTemplate);
        pc.AddKit();
        pc.supplies[0]->wattage = 1000;
        pc.board.ConnectMonitor(screen);
    }
    static BoardLayout Layout(int drives, int usb) {
        BoardLayout layout;
        layout.drives = drives;
        layout.usb = usb;
        return layout;
    }

    component::Motherboard& board() { return pc.board; }

    // A loose drive; with a boot type it carries "System/boot.bin" holding that text.
    component::Storage& MakeDrive(const std::string& name, std::int32_t capacity, const std::string& bootType = "") {
        component::Storage& drive = pc.MakeDrive(name);
        drive.capacity = capacity;
        if (!bootType.empty()) {
            drive.files.push_back(std::make_shared<component::software::File>("System/boot.bin", bootType, true, 60000));
        }
        return drive;
    }
    component::Storage& AddDrive(const std::string& name, std::int32_t capacity, const std::string& bootType = "",
                                 std::size_t slot = 0) {
        component::Storage& drive = MakeDrive(name, capacity, bootType);
        EXPECT_TRUE(Insert(world, drive, *pc.board.external.drive.at(slot)));
        return drive;
    }
    component::Storage& AddStick(const std::string& name, std::int32_t capacity, const std::string& bootType = "",
                                 std::size_t slot = 0) {
        component::Storage& drive = MakeDrive(name, capacity, bootType);
        drive.gameObject().SetTag("USB");
        EXPECT_TRUE(Insert(world, drive, *pc.board.external.usb.at(slot)));
        return drive;
    }

    std::string SystemName() const {
        auto* system = pc.board.System();
        return system ? std::string(system->SystemName()) : "none";
    }
    template <class T>
    T* System() const {
        return dynamic_cast<T*>(pc.board.System());
    }

    std::vector<platform::Canvas*> Canvases() const {
        platform::Canvas* canvas = screen.canvas.get();
        if (!canvas) canvas = screen.gameObject().GetComponentInChildren<platform::Canvas>(true);
        return {canvas};
    }
    std::vector<std::string> Lines() const { return platform::UiDriver::ScreenLines(Canvases()); }
    bool Shows(const std::string& line) const {
        for (const std::string& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }
    // Taps the n-th element showing `text`; fails the test when there is none to tap.
    bool Tap(const std::string& text, int n = 1) const {
        platform::GameObject* target = platform::UiDriver::FindClickable(Canvases(), text, n);
        if (!target) {
            ADD_FAILURE() << "nothing to tap shows " << text;
            return false;
        }
        std::string error;
        const bool tapped = platform::UiDriver::Tap(*target, &error);
        if (!tapped) ADD_FAILURE() << error;
        return tapped;
    }
    // The element showing `text` can be tapped (it is there and interactable).
    bool CanTap(const std::string& text) const { return platform::UiDriver::FindClickable(Canvases(), text) != nullptr; }
};

}  // namespace qx::test
