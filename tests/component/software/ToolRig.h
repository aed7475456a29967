#pragma once

// The system's own tools on a running desktop: the terminal, the disk manager and the app
// downloader opened through their program files, and bare computers in the same room for the
// terminal's "remote" to reach.

#include <string>
#include <vector>

#include "OsRig.h"
#include "component/software/os/Bios.h"
#include "platform/scene/Resources.h"

namespace qx::test {

// A computer on the desktop with the tools installed; `score` sets the system drive's speed.
struct ToolComputer : OsComputer {
    explicit ToolComputer(World& w, std::vector<std::shared_ptr<File>> files = {}, std::int32_t score = 10000, int drives = 2)
        : OsComputer(w, WithTools(std::move(files)), score, drives) {}

    static std::vector<std::shared_ptr<File>> WithTools(std::vector<std::shared_ptr<File>> files) {
        std::vector<std::shared_ptr<File>> all;
        for (const char* app : {"Terminal", "DiskManager", "Downloader", "TextEditor"}) all.push_back(Program(app));
        for (auto& f : files) all.push_back(std::move(f));
        return all;
    }

    // Opens a file of the system drive (a program file opens its app) and returns the app.
    template <class T>
    T& Open(const std::string& path) {
        OperatingSystem& system = *os();
        std::shared_ptr<File> file;
        EXPECT_TRUE(drive.TryGetFile(path, file)) << path;
        EXPECT_TRUE(file && system.OpenFile(file)) << "nothing opened " << path;
        T* app = dynamic_cast<T*>(system.runningApp.get());
        EXPECT_NE(app, nullptr) << path << " opened another app";
        world.Frame();  // the window's start step
        return *app;
    }
};

// Another computer of the room without a screen of its own: the kit on a board somewhere else,
// the real firmware, and a system drive carrying the operating system (unless `bootType` is empty).
struct BareComputer {
    World& world;
    Computer pc;
    component::Storage& drive;

    BareComputer(World& w, platform::Vector3 at, std::vector<std::shared_ptr<File>> files = {}, const std::string& bootType = "qxos")
        : world(w), pc(w, SystemComputer::Layout(2, 1), at), drive(pc.MakeDrive("Other")) {
        pc.board.biosTemplate = platform::Resources::Load(component::software::os::Bios::kTemplate);
        pc.AddKit();
        pc.supplies[0]->wattage = 1000;
        drive.capacity = 500000;
        drive.score = 10000;
        if (!bootType.empty()) drive.files.push_back(std::make_shared<File>("System/boot.bin", bootType, true, 60000));
        for (auto& f : files) drive.files.push_back(std::move(f));
        EXPECT_TRUE(Insert(world, drive, *pc.board.external.drive.at(0)));
    }

    component::Motherboard& board() { return pc.board; }
    OperatingSystem* os() const { return dynamic_cast<OperatingSystem*>(pc.board.System()); }
    std::int32_t Id() const { return pc.board.Id(); }
};

}  // namespace qx::test
