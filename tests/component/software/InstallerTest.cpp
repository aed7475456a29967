/*
 * Starts the system installer from a stick and follows it to the end: choice of drive, a timed
 * installation, restart and boot from the new system. Other tests stop it on the way and check
 * that the target drive and the boot order are as before. This works because the installer writes
 * at the end of its 20 seconds and not during them. Which drives may be pulled depends on the
 * occupied count, which grows once the drive choice is reached.
 */
#include <gtest/gtest.h>

#include "SystemRig.h"
#include "component/software/os/Installer.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/ListView.h"

using namespace qx;
using component::Storage;
using component::software::File;
using component::software::os::Installer;
using platform::Format;
using test::SystemComputer;

namespace {

std::string Hex(std::int32_t id) { return Format("{0:X8}", id); }

// Turns each file into one line, in the drive's order, so a single comparison covers names, sizes,
// hidden flags and content. Empty content adds no part to the line.
std::vector<std::string> Files(const Storage& drive) {
    std::vector<std::string> out;
    for (const auto& f : drive.files) {
        out.push_back(f->path + " | " + std::to_string(f->StorageSize()) + (f->hidden ? " | hidden" : " | visible") +
                      (f->content.empty() ? "" : " | " + f->content));
    }
    return out;
}

// Powers on and waits for the firmware to start the installer from the stick.
Installer& BootInstaller(test::World& world, SystemComputer& pc) {
    pc.board().Switch();
    // The firmware runs first for about two seconds; sooner than that the installer would not be
    // the running system yet.
    world.Advance(2.1);
    Installer* installer = pc.System<Installer>();
    EXPECT_NE(installer, nullptr) << "running: " << pc.SystemName();
    return *installer;
}

}  // namespace

TEST(Installer, OffersTheOtherDrivesAndOnlyOnesLargerThanTheMinimum) {
    test::SystemWorld world;
    SystemComputer pc(world, 2, 1);
    // The two capacities lie on either side of the limit, 60000 against 60001. Both are shown as
    // 60GB, so the id in front is what tells the rows apart.
    Storage& exact = pc.AddDrive("Exact", 60000, "", 0);
    Storage& larger = pc.AddDrive("Larger", 60001, "", 1);
    Storage& stick = pc.AddStick("Installer", 64000, "qxos_ins");
    Installer& installer = BootInstaller(world, pc);
    EXPECT_TRUE(pc.Shows("Welcome to QXOS 1.1"));
    EXPECT_EQ(installer.AllStorage()[0].get(), &stick) << "the medium is drive 0, never a target";

    ASSERT_TRUE(pc.Tap("Next"));
    EXPECT_FALSE(installer.welcome->activeSelf());
    EXPECT_TRUE(pc.Shows("Choose a drive"));
    EXPECT_TRUE(pc.Shows(Hex(exact.Id()) + " 60GB"));
    EXPECT_TRUE(pc.Shows(Hex(larger.Id()) + " 60GB"));
    EXPECT_FALSE(pc.Shows(Hex(stick.Id()) + " 64GB"));
    EXPECT_FALSE(pc.CanTap("Install")) << "nothing chosen yet";

    ASSERT_TRUE(pc.Tap(Hex(exact.Id()) + " 60GB"));
    EXPECT_FALSE(pc.CanTap("Install")) << "exactly the minimum is not enough";
    ASSERT_TRUE(pc.Tap(Hex(larger.Id()) + " 60GB"));
    EXPECT_TRUE(pc.CanTap("Install")) << "one more is";
    EXPECT_EQ(installer.occupied, 3) << "from the drive choice on, every drive is in use";
}

TEST(Installer, ABoardWithOnlyTheMediumHasNothingToInstallOn) {
    test::SystemWorld world;
    SystemComputer pc(world, 1, 1);
    pc.AddStick("Installer", 64000, "qxos_ins");
    Installer& installer = BootInstaller(world, pc);
    installer.Information();
    EXPECT_TRUE(installer.storageListView->items.empty());
    EXPECT_FALSE(installer.informationNextButton->interactable());
    // The button is off, so the method is called directly: it has to check for a chosen drive
    // itself.
    installer.Install();
    EXPECT_FALSE(installer.installation->activeSelf()) << "no installation without a drive to install on";
}

TEST(Installer, TwentySecondsLaterTheDriveIsErasedMadeBootableAndFirstInTheOrder) {
    test::SystemWorld world;
    SystemComputer pc(world, 1, 1);
    Storage& target = pc.AddDrive("Target", 500000, "", 0);
    target.storageName = "Old Disk";
    target.files.push_back(std::make_shared<File>("System/user", "{\"userName\":\"Someone\"}", true, 0));
    target.files.push_back(std::make_shared<File>("notes.txt", "keep me?", false, 0));
    Storage& stick = pc.AddStick("Installer", 64000, "qxos_ins");
    // The order names just the stick at first. The installer replaces it with the target's id, and
    // that is why the next start passes over the stick, which is still plugged in.
    pc.board().BiosSettings.order = {stick.Id()};
    Installer& installer = BootInstaller(world, pc);
    ASSERT_TRUE(pc.Tap("Next"));
    ASSERT_TRUE(pc.Tap(Hex(target.Id()) + " 500GB"));
    ASSERT_TRUE(pc.Tap("Install"));
    EXPECT_TRUE(pc.Shows("Installing QXOS 1.1"));

    world.Advance(10);
    EXPECT_NEAR(installer.installProgress->value(), 0.5f, 0.01f);
    EXPECT_EQ(target.files.size(), 2u) << "nothing is written before the end";
    world.Advance(9.9);
    EXPECT_TRUE(pc.board().Running());
    world.Advance(0.2);
    EXPECT_FALSE(pc.board().Running()) << "installed: the board restarts";
    EXPECT_EQ(Files(target), (std::vector<std::string>{"System/boot.bin | 60000 | hidden | qxos", "Terminal.exe | 500 | visible",
                                                       "FileManager.exe | 800 | visible", "TextEditor.exe | 300 | visible",
                                                       "Downloader.exe | 600 | visible"}));
    EXPECT_EQ(target.storageName, "Old Disk") << "the drive's name stays";
    EXPECT_EQ(pc.board().BiosSettings.order, (std::vector<std::int32_t>{target.Id()}));

    // The restart has two stages: about a second with the board off, then the firmware for about
    // two more before the installed system runs.
    world.Advance(1.1);
    ASSERT_EQ(pc.SystemName(), "Bios") << "the board starts again a second later";
    world.Advance(2.1);
    EXPECT_EQ(pc.SystemName(), "OperatingSystem") << "though the medium is still plugged in";
    EXPECT_EQ(pc.board().System()->AllStorage()[0].get(), &target);
}

TEST(Installer, ProgramFilesThatNoLongerFitAreLeftOut) {
    test::SystemWorld world;
    SystemComputer pc(world, 1, 1);
    // The capacity is 60801. The boot file leaves 801, Terminal 301; FileManager with 800 is
    // skipped, TextEditor with 300 still fits and leaves 1, too little for Downloader. One skipped
    // file does not end the copying.
    Storage& target = pc.AddDrive("Tight", 60001 + 500 + 300, "", 0);
    pc.AddStick("Installer", 64000, "qxos_ins");
    Installer& installer = BootInstaller(world, pc);
    ASSERT_TRUE(pc.Tap("Next"));
    installer.storageListView->UpdateSelection(0);
    installer.Install();
    world.Advance(20.1);
    EXPECT_EQ(Files(target), (std::vector<std::string>{"System/boot.bin | 60000 | hidden | qxos", "Terminal.exe | 500 | visible",
                                                       "TextEditor.exe | 300 | visible"}));
}

TEST(Installer, ThePowerButtonOrAPulledDriveStopsItAndLeavesTheTargetUntouched) {
    for (bool pull : {false, true}) {
        test::SystemWorld world;
        SystemComputer pc(world, 2, 1);
        Storage& target = pc.AddDrive("Target", 500000, "", 0);
        Storage& other = pc.AddDrive("Other", 500000, "", 1);
        pc.AddStick("Installer", 64000, "qxos_ins");
        target.files.push_back(std::make_shared<File>("notes.txt", "mine", false, 0));
        Installer& installer = BootInstaller(world, pc);
        ASSERT_TRUE(pc.Tap("Next"));
        installer.storageListView->UpdateSelection(0);
        ASSERT_TRUE(pc.Tap("Install"));
        world.Advance(5);
        if (pull) {
            // The pulled drive is not the one chosen for the installation. It stops the installer
            // all the same, because from the drive choice on the count of drives in use covers it
            // too.
            test::Pull(other);
        } else {
            pc.board().Switch();
        }
        EXPECT_FALSE(pc.board().Running()) << (pull ? "pulled a drive" : "power button");
        // 15 s of the installation were left, so 20 s are enough to reveal one that kept running
        // or a board that started again.
        world.Advance(20);
        EXPECT_FALSE(pc.board().Running()) << "switched off, not restarted";
        ASSERT_EQ(target.files.size(), 1u);
        EXPECT_EQ(target.files[0]->path, "notes.txt");
        EXPECT_TRUE(pc.board().BiosSettings.order.empty());
    }
}

TEST(Installer, PullingTheMediumOnTheWelcomeScreenFaultsIt) {
    test::SystemWorld world;
    SystemComputer pc(world, 1, 1);
    Storage& target = pc.AddDrive("Target", 500000, "", 0);
    Storage& stick = pc.AddStick("Installer", 64000, "qxos_ins");
    BootInstaller(world, pc);
    // The target goes first because the board has to be running for this check; pulling the stick
    // ends the run.
    test::Pull(target);
    EXPECT_TRUE(pc.board().Running()) << "before the drive choice only the medium is in use";
    test::Pull(stick);
    EXPECT_FALSE(pc.board().Running());
}
