/*
 * Plays a file-locking program on a simulated computer with two drives and checks locking,
 * countdown, payment and explosion. Two kinds of time are at work: advancing the world runs the
 * program's own steps, while the deadline is measured against a wall clock the test sets by hand.
 * The clock, the data folder, the services and the bitcoin balance are shared by the whole
 * process, so the fixture replaces them before the desktop boots and puts them back when it ends.
 */
#include <gtest/gtest.h>

#include "PictureRig.h"
#include "component/software/Virus.h"
#include "platform/services/GameServices.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

using namespace qx;
using component::software::Virus;
using platform::DateTime;
using platform::TimeSpan;

namespace {

// A computer with the virus on its desktop, a second drive, and a wall clock the test moves.
struct Infected {
    test::SystemWorld& world;
    test::ToolComputer pc;
    component::Storage& second;
    DateTime now{2026, 12, 23, 10, 0, 0};
    // Read while members are initialised, before the constructor body changes the folder, so the
    // destructor has the earlier one to restore.
    std::string dataFolder = platform::Paths::DataFolder();

    explicit Infected(test::SystemWorld& w)
        : world(w),
          pc(w, {test::Program("Virus"), test::Plain("notes.txt", "hi"), test::Plain("notes.lck", "old"), test::Program("Launcher")}),
          second(pc.pc.AddDrive("Data", 500000, "", 1)) {
        // The folder changes before the two reloads, so that they work from the temporary one; the
        // destructor keeps the same order.
        platform::Paths::SetDataFolder(test::TempFolder("virus"));
        platform::GameServices::Reload();
        shop::BitcoinManager::Reload();
        second.files.push_back(test::Plain("photo.pic", "x"));
        // The lambda reads the member at each call, so assigning to it is enough to move time. It
        // captures this fixture's address, which is why the destructor must replace it.
        Virus::Clock() = [this] { return now; };
        pc.BootToDesktop();
    }
    ~Infected() {
        Virus::Clock() = [] { return DateTime::Now(); };
        platform::Paths::SetDataFolder(dataFolder);
        platform::GameServices::Reload();
        shop::BitcoinManager::Reload();
    }
    // Opens the virus from a program file of its own (the one on the drive is locked once it ran).
    Virus& Run() {
        test::OperatingSystem& os = *pc.os();
        EXPECT_TRUE(os.OpenFile(test::Program("Virus")));
        auto* virus = dynamic_cast<Virus*>(os.runningApp.get());
        EXPECT_NE(virus, nullptr);
        world.Frame();
        return *virus;
    }
    // Paths come out in the drive's own order, so index 0 is the first file stored there.
    std::vector<std::string> Paths(const component::Storage& drive) const {
        std::vector<std::string> out;
        for (const auto& f : drive.files) out.push_back(f->path);
        return out;
    }
};

}  // namespace

TEST(Virus, LocksEveryFileButTheBootAndLauncherFilesAndStoresItsDeadline) {
    test::SystemWorld world;
    Infected s(world);
    const int backgroundBefore = s.pc.os()->userData.background;
    Virus& virus = s.Run();
    EXPECT_EQ(virus.transform().localScale().x, 0) << "hidden while it works";
    EXPECT_NE(s.pc.os()->userData.background, backgroundBefore);
    EXPECT_EQ(s.pc.os()->userData.background, virus.backgroundIndex);
    EXPECT_EQ(s.Paths(s.pc.drive)[0], "System/boot.bin");
    // The window is back after 1.05 seconds of world time; the wall clock has not moved, so the
    // full minute is still left below.
    s.world.Advance(1.05);
    EXPECT_EQ(virus.transform().localScale().x, 1);

    const auto paths = s.Paths(s.pc.drive);
    // The suffix is added even to a name that already ends in it. That keeps notes.txt and
    // notes.lck apart and lets unlocking take off exactly one suffix.
    for (const char* locked : {"Virus.exe.lck", "notes.txt.lck", "notes.lck.lck", "Terminal.exe.lck"}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), locked), paths.end()) << locked;
    }
    for (const char* kept : {"System/boot.bin", "Launcher.exe"}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), kept), paths.end()) << kept;
    }
    EXPECT_EQ(s.Paths(s.second), std::vector<std::string>{"photo.pic.lck"}) << "every drive";
    std::shared_ptr<component::software::File> marker;
    ASSERT_TRUE(s.pc.drive.TryGetFile("launcher.dat", marker));
    EXPECT_TRUE(marker->hidden);
    EXPECT_EQ(marker->size, 0);
    // The marker keeps the deadline itself as ticks in decimal text, here 10:01:00, not the time
    // left. A reopened window can therefore carry on from it.
    EXPECT_EQ(marker->content, std::to_string((s.now + TimeSpan::FromSeconds(60)).Ticks()));
    EXPECT_TRUE(platform::GameServices::IsUnlocked(Virus::kAchievement));
    s.world.Frame();
    EXPECT_EQ(virus.countDownText->text(), "00:01:00.00");
    EXPECT_EQ(virus.dateText->text(), (s.now + TimeSpan::FromSeconds(60)).ToGeneralString());
}

TEST(Virus, ReopeningGoesOnWithTheStoredDeadlineAndExplodesPastIt) {
    test::SystemWorld world;
    Infected s(world);
    s.Run();
    s.world.Advance(1.1);
    s.pc.os()->runningApp->Close();
    s.world.Frame();
    // Added after the locking is done, this file would show a second pass by changing its name.
    s.pc.drive.files.push_back(test::Plain("later.txt"));

    s.now = s.now + TimeSpan::FromSeconds(30.25);
    Virus& again = s.Run();
    s.world.Frame();
    // 60 seconds less the 30.25 that passed leaves 29.75. Another 30 seconds below make 60.25,
    // just past the deadline.
    EXPECT_EQ(again.countDownText->text(), "00:00:29.75");
    EXPECT_TRUE(s.pc.drive.ContainsFile("later.txt")) << "nothing is locked twice";
    EXPECT_FALSE(s.pc.drive.ContainsFile("later.txt.lck"));
    EXPECT_FALSE(s.pc.pc.board().Damaged());

    s.now = s.now + TimeSpan::FromSeconds(30);
    s.world.Frame();
    EXPECT_TRUE(s.pc.pc.board().Damaged()) << "the deadline has passed";
}

TEST(Virus, AnUnreadableMarkerStartsAFreshMinuteWithoutLockingAgain) {
    test::SystemWorld world;
    Infected s(world);
    // The text is no tick count, yet the marker's presence alone is enough to skip the locking.
    s.pc.drive.files.push_back(test::Plain("launcher.dat", "soon", true));
    Virus& virus = s.Run();
    s.world.Frame();
    EXPECT_EQ(virus.countDownText->text(), "00:01:00.00");
    EXPECT_TRUE(s.pc.drive.ContainsFile("notes.txt"));
}

TEST(Virus, PayingTenBitcoinUnlocksTheFilesAndEndsTheThreat) {
    test::SystemWorld world;
    Infected s(world);
    Virus& virus = s.Run();
    s.world.Advance(1.1);
    s.pc.drive.files.push_back(test::Plain("later.txt"));
    // Unlocking strips the suffix from this file too, though it was never locked, so it ends up as
    // plain "later".
    s.pc.drive.files.push_back(test::Plain("later.lck"));

    shop::BitcoinManager::SetBitcoin(9.99f);
    ASSERT_TRUE(s.pc.pc.Tap("Pay 10 BTC"));
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 9.99f) << "not enough: nothing happens";
    EXPECT_TRUE(s.pc.drive.ContainsFile("launcher.dat"));
    EXPECT_EQ(s.pc.os()->runningApp.get(), &virus);

    shop::BitcoinManager::SetBitcoin(10.5f);
    ASSERT_TRUE(s.pc.pc.Tap("Pay 10 BTC"));
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 0.5f);
    // Reloading drops the balance in memory, so the next check sees what was stored: 10.5 less 10.
    shop::BitcoinManager::Reload();
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 0.5f) << "saved";
    EXPECT_FALSE(s.pc.drive.ContainsFile("launcher.dat"));
    for (const char* path : {"notes.txt", "notes.lck", "Virus.exe", "later.txt", "later"}) {
        EXPECT_TRUE(s.pc.drive.ContainsFile(path)) << path;
    }
    EXPECT_EQ(s.Paths(s.second), std::vector<std::string>{"photo.pic"});
    s.world.Frame();
    EXPECT_EQ(s.pc.os()->runningApp.get(), nullptr) << "the window closed";
    // Two minutes are well past the stored deadline, so an undamaged board shows that payment
    // really ended the countdown.
    s.now = s.now + TimeSpan::FromSeconds(120);
    s.world.Frame();
    EXPECT_FALSE(s.pc.pc.board().Damaged());
}
