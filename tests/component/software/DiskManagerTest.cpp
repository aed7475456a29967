/*
 * Tests the disk manager on a simulated computer with a system drive and as many further drives as
 * each test asks for. Disks adds the drives, boots and opens the manager, whose rows then share
 * their index with the drives vector. Tests change a Storage directly, work the manager by taps or
 * calls, advance the world's clock and compare the drive, its row and the system's progress bar. A
 * copy or format changes the target at the end of its time, so timing checks look shortly before
 * and shortly after that moment.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ToolRig.h"
#include "component/software/DiskBlock.h"
#include "component/software/DiskManager.h"
#include "component/software/os/ProgressBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/Conversion.h"

using namespace qx;
using component::Storage;
using component::software::DiskBlock;
using component::software::DiskManager;
using component::software::File;
using component::software::os::ProgressBar;
using test::Plain;
using test::ToolComputer;

namespace {

// A desktop with the system drive and, in the other drive slots, the drives given as
// {name, capacity, score}; the disk manager open on it.
struct Disks {
    // Capacities and file sizes share one unit, of which 1000 are shown as 1GB. The score sets how
    // fast a drive copies and formats.
    struct Drive {
        const char* name;
        std::int32_t capacity, score;
    };
    test::SystemWorld& world;
    ToolComputer pc;
    std::vector<Storage*> drives;  // in the manager's order: the system drive first
    DiskManager* manager = nullptr;

    Disks(test::SystemWorld& w, std::vector<Drive> others) : world(w), pc(w, {}, 10000, 1 + static_cast<int>(others.size())) {
        pc.drive.storageName = "System";
        drives.push_back(&pc.drive);
        for (std::size_t i = 0; i < others.size(); ++i) {
            // The index i + 1 leaves place 0 to the system drive. Pushing the drives in the same
            // order keeps Row(i) and operator[](i) on the same drive.
            Storage& d = pc.pc.AddDrive(others[i].name, others[i].capacity, "", i + 1);
            d.storageName = others[i].name;
            d.score = others[i].score;
            drives.push_back(&d);
        }
        // The drives are in place before booting and the manager opens last, so its rows cover
        // them from the start.
        pc.BootToDesktop();
        manager = &pc.Open<DiskManager>("DiskManager.exe");
    }
    DiskBlock& Row(std::size_t i) const { return *manager->blocks.at(i); }
    bool Visible(std::size_t i) const { return Row(i).graphic->activeSelf(); }
    ProgressBar& Bar() const { return *pc.os()->progressBar; }
    Storage& operator[](std::size_t i) const { return *drives.at(i); }
};

// A file's size follows its content, one unit per character, so length sets the space it takes:
// 1500 characters read as 1.5GB.
std::shared_ptr<File> Text(const std::string& path, std::size_t length) { return Plain(path, std::string(length, 'a')); }

}  // namespace

TEST(DiskManager, ASingleDriveShowsOneRowWithoutFormatOrCloneTargets) {
    test::SystemWorld world;
    Disks d(world, {});
    ASSERT_EQ(d.manager->blocks.size(), 1u);
    EXPECT_EQ(d.Row(0).nameText->text(), "0. System");
    EXPECT_EQ(d.Row(0).infoText->text(), "60.4GB/500GB") << "the boot file and four programs";
    EXPECT_FALSE(d.manager->formatButton->interactable());
    EXPECT_EQ(d.Row(0).background->sprite(), d.manager->selectedSprite);
    EXPECT_EQ(d.pc.os()->occupied, 1) << "one drive, all of it in use";

    ASSERT_TRUE(d.pc.pc.Tap("Clone"));
    EXPECT_TRUE(d.manager->cloneMode);
    EXPECT_FALSE(d.Visible(0)) << "the system drive is never a target";
    EXPECT_TRUE(d.manager->clone->activeSelf());
    EXPECT_FALSE(d.manager->general->activeSelf());
    ASSERT_TRUE(d.pc.pc.Tap("Cancel"));
    EXPECT_FALSE(d.manager->cloneMode);
    EXPECT_TRUE(d.Visible(0));
    EXPECT_TRUE(d.manager->general->activeSelf());
}

TEST(DiskManager, RowsShowIndexNameUseLockAndStripes) {
    test::SystemWorld world;
    Disks d(world, {{"Backup", 100000, 1000}, {"Stick", 2000, 100}});
    // The file and the password are put on the drives without the manager's doing, so RefreshDisks
    // must run before the rows are read.
    d[1].files.push_back(Text("a.txt", 1500));
    d[2].password = "pw";
    d.manager->RefreshDisks();
    EXPECT_EQ(d.pc.os()->occupied, 3) << "every drive is in use while the manager is open";
    const char* names[] = {"0. System", "1. Backup", "2. Stick"};
    const char* infos[] = {"60.4GB/500GB", "1.5GB/100GB", "0MB/2GB"};
    const platform::Color stripes[] = {platform::Color::white(), d.manager->evenColor, platform::Color::white()};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Row(i).nameText->text(), names[i]);
        EXPECT_EQ(d.Row(i).infoText->text(), infos[i]);
        EXPECT_EQ(d.Row(i).background->color(), stripes[i]);
        EXPECT_EQ(d.Row(i).lockImage->activeSelf(), i == 2);
    }
    // The usage bar is scaled by used space over capacity: 1500 / 100000 = 0.015.
    EXPECT_FLOAT_EQ(d.Row(1).usage->localScale().x, 0.015f);
    EXPECT_TRUE(d.pc.pc.Shows("1. Backup"));

    // A tap on the row's name selects the drive, and the lock caption follows the selection: the
    // stick has a password, so the button offers to unlock it.
    ASSERT_TRUE(d.pc.pc.Tap("2. Stick"));
    EXPECT_EQ(d.manager->selected, 2);
    EXPECT_TRUE(d.manager->formatButton->interactable());
    EXPECT_EQ(d.manager->lockText->text(), "Unlock");
    EXPECT_EQ(d.Row(2).background->sprite(), d.manager->selectedSprite);
    EXPECT_EQ(d.Row(0).background->sprite(), nullptr);
}

TEST(DiskManager, CloneOffersOnlyDrivesThatHoldTheSourceAndCopiesItDeeplyInItsTime) {
    test::SystemWorld world;
    // Source 1: 1000 units used. Targets: exactly 1000 (offered), 999 (not), and a big slow one.
    Disks d(world, {{"Source", 100000, 1000}, {"Exact", 1000, 4000}, {"Short", 999, 4000}, {"Big", 50000, 2000}});
    d[1].files.push_back(Text("a.txt", 400));
    d[1].files.push_back(Text("b.txt", 600));
    d[1].password = "secret";
    d[4].files.push_back(Text("old.txt", 10));
    d.manager->SelectStorage(1);
    // CloneDisk takes the selected drive as the source and enters the choice of a target; nothing
    // is copied until a row is picked.
    d.manager->CloneDisk();
    EXPECT_FALSE(d.Visible(0));
    EXPECT_FALSE(d.Visible(1)) << "not onto itself";
    EXPECT_TRUE(d.Visible(2)) << "a capacity equal to the used space is enough";
    EXPECT_FALSE(d.Visible(3));
    EXPECT_TRUE(d.Visible(4));
    EXPECT_EQ(d.Row(2).background->color(), platform::Color::white()) << "stripes count the visible rows";
    // By their own index rows 2 and 4 would get the same stripe; as the first and second visible
    // rows they differ.
    EXPECT_EQ(d.Row(4).background->color(), d.manager->evenColor);

    // min(1000, 2000) / min(100000, 50000) × 50: one second.
    ASSERT_TRUE(d.pc.pc.Tap("4. Big"));
    EXPECT_FALSE(d.manager->cloneMode);
    EXPECT_TRUE(d.Visible(0)) << "every row is back";
    ASSERT_TRUE(d.Bar().Showing());
    EXPECT_EQ(d.Bar().progressTitle->text(), "Copying...");
    EXPECT_EQ(d.Bar().progressImage->color(), ProgressBar::kCopyColor);
    EXPECT_TRUE(d.Bar().progressButton->interactable());
    // The checks fall at 0.5, 0.9 and 1.05 seconds of a copy that takes one: half way, shortly
    // before the end and just after it. The tolerance of 0.03 allows for the length of a frame.
    world.Advance(0.5);
    EXPECT_NEAR(d.Bar().Progress(), 0.5f, 0.03f);
    world.Advance(0.4);
    ASSERT_EQ(d[4].files.size(), 1u) << "nothing changes before the copy completes";
    world.Advance(0.15);
    EXPECT_FALSE(d.Bar().Showing());
    // The source's two files replace old.txt, where a merge would leave three. The password comes
    // along, so the target is now locked as well.
    ASSERT_EQ(d[4].files.size(), 2u);
    EXPECT_EQ(d[4].password, "secret");
    EXPECT_EQ(d[4].storageName, "Big") << "the target keeps its name";
    EXPECT_EQ(d.Row(4).infoText->text(), "1GB/50GB");
    EXPECT_TRUE(d.Row(4).lockImage->activeSelf());
    EXPECT_EQ(d.manager->selected, 1);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(d.Row(i).background->sprite(), nullptr) << i;

    // A deep copy: edits on either side stay there.
    EXPECT_NE(d[4].files[0].get(), d[1].files[0].get());
    // The edits go both ways: content and hidden flag on the copy, path on the source. A file
    // object shared by the two drives would fail the checks below.
    d[4].files[0]->content = "changed";
    d[4].files[1]->hidden = true;
    d[1].files[1]->path = "moved.txt";
    EXPECT_EQ(d[1].files[0]->content, std::string(400, 'a'));
    EXPECT_FALSE(d[1].files[1]->hidden);
    EXPECT_EQ(d[4].files[1]->path, "b.txt");
}

TEST(DiskManager, CancellingACopyOrClosingTheWindowMidWayChangesNothing) {
    test::SystemWorld world;
    Disks d(world, {{"Source", 100000, 1000}, {"Target", 100000, 1000}});
    d[1].files.push_back(Text("a.txt", 400));
    d[2].files.push_back(Text("keep.txt", 5));
    d[2].password = "mine";
    d.manager->SelectStorage(1);
    d.manager->CloneDisk();
    // In clone mode selecting a drive picks the target and starts the copy. The same call further
    // down, out of clone mode, just selects the drive to format.
    d.manager->SelectStorage(2);
    // The speed is min(1000, 1000) / min(100000, 100000) × 50 = 0.5 a second, so the copy takes
    // two seconds and is a quarter done here. The three seconds after the cancel would have been
    // enough to finish it.
    world.Advance(0.5);
    ASSERT_TRUE(d.pc.pc.Tap("Cancel"));
    EXPECT_FALSE(d.Bar().Showing());
    EXPECT_FALSE(d.manager->cloneSequence);
    world.Advance(3);
    EXPECT_EQ(d[2].files.size(), 1u);
    EXPECT_EQ(d[2].password, "mine");

    // A format of the target (two seconds) cut short by closing the window.
    d.manager->SelectStorage(2);
    d.manager->FormatDisk();
    world.Advance(1);
    d.manager->Close();
    EXPECT_FALSE(d.Bar().Showing());
    EXPECT_EQ(d.pc.os()->occupied, 1) << "only the system drive is in use again";
    world.Advance(3);
    EXPECT_EQ(d[2].files.size(), 1u);
    EXPECT_EQ(d[2].password, "mine");
    EXPECT_FALSE(d.pc.os()->runningApp);
}

TEST(DiskManager, FormatTakesCapacityOverFiftyTimesScoreAndEmptiesAndUnlocksTheDrive) {
    // The seconds are capacity / (50 × score): 100000 / 50000 = 2, 250000 / 100000 = 2.5 and
    // 500000 / 25000 = 20.
    struct Case {
        std::int32_t capacity, score;
        double seconds;
    } cases[] = {{100000, 1000, 2}, {250000, 2000, 2.5}, {500000, 500, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        test::SystemWorld world;
        Disks d(world, {{"Data", c.capacity, c.score}});
        d[1].files.push_back(Text("a.txt", 100));
        d[1].password = "pw";
        d[1].uptime = 500;
        // Speed is the share done per second, so its inverse is the full time. It takes the score
        // first, the reverse of the order in Case; both are integers, so swapped arguments would
        // still compile.
        EXPECT_DOUBLE_EQ(1 / DiskManager::Speed(c.score, c.capacity), c.seconds);
        d.manager->SelectStorage(1);
        ASSERT_TRUE(d.pc.pc.Tap("Format"));
        ASSERT_TRUE(d.Bar().Showing());
        EXPECT_EQ(d.Bar().progressTitle->text(), "Formatting...");
        EXPECT_EQ(d.Bar().progressImage->color(), ProgressBar::kFormatColor);
        world.Advance(c.seconds * 0.5);
        EXPECT_NEAR(d.Bar().Progress(), 0.5f, 0.03f);
        // Stops 0.05 seconds before the end, and the next step goes 0.05 seconds past it, which
        // pins the emptying of the drive to the end of the format.
        world.Advance(c.seconds * 0.5 - 0.05);
        EXPECT_EQ(d[1].files.size(), 1u);
        world.Advance(0.1);
        EXPECT_FALSE(d.Bar().Showing());
        EXPECT_TRUE(d[1].files.empty());
        EXPECT_EQ(d[1].password, "");
        EXPECT_EQ(d[1].storageName, "Data");
        // A lower bound, since uptime may go on counting while the test runs; what matters is that
        // the format does not reset it.
        EXPECT_GE(d[1].uptime, 500) << "its uptime stays";
        EXPECT_EQ(d.Row(1).infoText->text(), "0MB/" + save_management::Conversion::Size(c.capacity));
        EXPECT_FALSE(d.Row(1).lockImage->activeSelf());
    }
}

TEST(DiskManager, TheSystemDriveIsNeverFormattedAndAFormatCancelsFromTheBar) {
    test::SystemWorld world;
    Disks d(world, {{"Data", 100000, 1000}, {"More", 100000, 1000}});
    d[1].files.push_back(Text("a.txt", 10));
    d[2].files.push_back(Text("b.txt", 10));
    d.manager->SelectStorage(0);
    // The format button is disabled for the system drive, so the method is called directly to show
    // that it refuses by itself.
    d.manager->FormatDisk();
    EXPECT_FALSE(d.Bar().Showing());
    world.Advance(3);
    EXPECT_FALSE(d.pc.drive.files.empty());

    // Two formats share the bar: its cancel stops only the one started last.
    d.manager->SelectStorage(1);
    d.manager->FormatDisk();
    world.Advance(0.5);
    d.manager->SelectStorage(2);
    d.manager->FormatDisk();
    world.Advance(0.5);
    d.Bar().CancelProgress();
    // One of the first format's two seconds is over when the bar is cancelled; 1.1 more take it to
    // 2.1, past its end.
    world.Advance(1.1);
    EXPECT_TRUE(d[1].files.empty()) << "the first goes on to its end";
    EXPECT_EQ(d[2].files.size(), 1u);
}

TEST(DiskManager, LockingSetsClearsOrIgnoresThePassword) {
    test::SystemWorld world;
    Disks d(world, {{"Data", 100000, 1000}});
    d.manager->SelectStorage(1);
    EXPECT_EQ(d.manager->lockText->text(), "Lock");

    // Through the screen: the lock button, the password typed, Enter.
    ASSERT_TRUE(d.pc.pc.Tap("Lock"));
    EXPECT_TRUE(d.manager->encryption->activeSelf());
    EXPECT_FALSE(d.manager->general->activeSelf());
    EXPECT_TRUE(d.manager->passwordInput->isFocused());
    platform::UiDriver::Type(*d.manager->passwordInput, "pw");
    platform::UiDriver::PressKey(platform::KeyCode::Enter);
    EXPECT_EQ(d[1].password, "pw");
    EXPECT_EQ(d.manager->lockText->text(), "Unlock");
    EXPECT_TRUE(d.Row(1).lockImage->activeSelf());
    EXPECT_TRUE(d.manager->general->activeSelf());

    // Each step starts from the state the one before it left, beginning with the drive locked by
    // pw, so their order matters. On a locked drive a wrong entry, even one that differs just in
    // case, and an empty one change nothing, while the right one clears the password. On an
    // unlocked drive an empty entry sets none and any other becomes the password.
    struct Step {
        const char* entry;
        const char* password;  // afterwards
        const char* caption;
    } steps[] = {{"PW", "pw", "Unlock"}, {"", "pw", "Unlock"}, {"pw", "", "Lock"}, {"", "", "Lock"}, {"new one", "new one", "Unlock"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.entry);
        d.manager->LockDisk();
        EXPECT_EQ(d.manager->passwordInput->text(), "") << "the entry starts empty";
        d.manager->OnEndEditPassword(s.entry);
        EXPECT_EQ(d[1].password, s.password);
        EXPECT_EQ(d.manager->lockText->text(), s.caption);
        EXPECT_FALSE(d.manager->encryption->activeSelf());
    }

    // The OK button ends the entry as Enter does; the field losing the keyboard, or the window
    // closing with an entry open, does not.
    d.manager->LockDisk();
    platform::UiDriver::Type(*d.manager->passwordInput, "new one");
    // The drive is still locked with the last step's password, so if losing the keyboard ended the
    // entry, the text just typed would unlock it.
    d.manager->passwordInput->DeactivateInputField();
    EXPECT_EQ(d[1].password, "new one");
    EXPECT_TRUE(d.manager->encryption->activeSelf());
    ASSERT_TRUE(d.pc.pc.Tap("OK"));
    EXPECT_EQ(d[1].password, "");
    EXPECT_FALSE(d.manager->encryption->activeSelf());
    d.manager->LockDisk();
    // The drive is unlocked now, so an entry taken over on closing would show up as a new
    // password.
    platform::UiDriver::Type(*d.manager->passwordInput, "typed");
    d.manager->Close();
    world.Frame();
    EXPECT_EQ(d[1].password, "");
}

TEST(DiskManager, RenamingTakesANewNameAndKeepsTheOldOneForAnEmptyEntry) {
    test::SystemWorld world;
    Disks d(world, {{"Data", 100000, 1000}});
    // Selecting the row fills the name field with the drive's name, which is why the field is
    // emptied before the new name is typed.
    ASSERT_TRUE(d.pc.pc.Tap("1. Data"));
    EXPECT_EQ(d.manager->nameInput->text(), "Data");
    ASSERT_TRUE(d.pc.pc.Tap("Rename"));
    EXPECT_TRUE(d.manager->nameImage->activeSelf());
    EXPECT_TRUE(d.manager->nameInput->isFocused());
    d.manager->nameInput->SetText("");
    platform::UiDriver::Type(*d.manager->nameInput, "Photos <b>2</b>");
    platform::UiDriver::PressKey(platform::KeyCode::Enter);
    EXPECT_EQ(d[1].storageName, "Photos <b>2</b>");
    EXPECT_EQ(d.Row(1).nameText->text(), "1. Photos <b>2</b>");
    EXPECT_TRUE(d.pc.pc.Shows("1. Photos <b>2</b>")) << "a name is shown as written";
    EXPECT_FALSE(d.manager->nameImage->activeSelf());

    d.manager->EditName();
    d.manager->nameInput->SetText("");
    d.manager->OnEndEditName("");
    EXPECT_EQ(d[1].storageName, "Photos <b>2</b>");
    EXPECT_EQ(d.manager->nameInput->text(), "Photos <b>2</b>") << "an empty name puts the old one back";
    EXPECT_FALSE(d.manager->nameImage->activeSelf());
}

TEST(DiskManager, UptimeReadsAsDaysHoursMinutesAndSeconds) {
    // 3723 is 3600 + 2 × 60 + 3, and 90061 is one day, one hour, one minute and one second. Days
    // are not padded, the other parts have two digits. 59.9 is cut and not rounded, so the seconds
    // do not reach 60; negative, NaN and infinite values read as zero.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "0:00:00:00"},     {3723, "0:01:02:03"},        {90061, "1:01:01:01"},
                 {59.9f, "0:00:00:59"}, {864000, "10:00:00:00"},    {-5, "0:00:00:00"},
                 {std::numeric_limits<float>::quiet_NaN(), "0:00:00:00"}, {std::numeric_limits<float>::infinity(), "0:00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(DiskManager::UptimeText(c.seconds), c.text) << c.seconds;
    // 1e30 is finite but beyond a 64-bit integer, so a plain conversion would be undefined. The
    // test asks for some text, not for a certain one.
    EXPECT_FALSE(DiskManager::UptimeText(1e30f).empty()) << "a huge uptime from a save still reads";

    test::SystemWorld world;
    Disks d(world, {});
    d.pc.drive.uptime = 3723;
    // The drive's uptime may move on during this second, so the shown text may be either of two
    // neighbouring seconds.
    world.Advance(1.05);
    const std::string shown = d.manager->uptimeText->text();
    EXPECT_TRUE(shown == "0:01:02:03" || shown == "0:01:02:04") << shown << ": refreshed every second";
}
