/*
 * Tests the downloader on a simulated computer, from the catalogue it lists to programs appearing
 * on the drive and leaving it. Store boots the computer, opens the app and answers questions about
 * rows, marks and files by app name. A test selects a row, starts an install or uninstall and
 * advances the clock; the drive changes when the action's time is over, five seconds or one, while
 * the system's progress bar shows the way there.
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/software/Downloader.h"
#include "component/software/os/MessageBox.h"
#include "component/software/os/ProgressBar.h"
#include "content/apps/AppWindows.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace qx;
using component::software::Downloader;
using component::software::File;
using component::software::os::ProgressBar;
using test::ToolComputer;

namespace {

struct Store {
    test::SystemWorld& world;
    ToolComputer pc;
    Downloader* downloader = nullptr;

    explicit Store(test::SystemWorld& w, std::int32_t capacity = 500000) : world(w), pc(w) {
        pc.drive.capacity = capacity;
        pc.BootToDesktop();
        downloader = &pc.Open<Downloader>("Downloader.exe");
    }
    // Searches by internal name, such as FileManager, while Tap takes the label on the screen,
    // File Manager. A missing app marks the test as failed and returns -1, because a fatal
    // assertion cannot be used in a function that returns a value.
    int IndexOf(const std::string& appName) const {
        for (std::size_t i = 0; i < downloader->appBlocks.size(); ++i) {
            if (downloader->appBlocks[i].app.appName == appName) return static_cast<int>(i);
        }
        ADD_FAILURE() << appName << " is not in the catalogue";
        return -1;
    }
    // For an unknown name the -1 turns into a huge index, so at throws instead of reading a wrong
    // block.
    bool Marked(const std::string& appName) const {
        return downloader->appBlocks.at(static_cast<std::size_t>(IndexOf(appName))).installed->gameObject().activeSelf();
    }
    ProgressBar& Bar() const { return *pc.os()->progressBar; }
    // Looks at the drive itself, while IsAppInstalled asks the system; the tests check both, as an
    // install has to change both.
    bool HasProgram(const std::string& appName) const { return pc.drive.ContainsFile(appName + ".exe"); }
};

}  // namespace

TEST(Downloader, ListsTheAvailableCatalogueInOrderAndMarksWhatIsInstalled) {
    test::SystemWorld world;
    Store s(world);
    // The expected list is built from the catalogue and not written out, so a new entry needs no
    // change here. Comparing whole vectors checks the order too.
    std::vector<std::string> expected;
    for (const content::AppEntry& e : content::AppWindows::Entries()) {
        if (e.available) expected.push_back(e.appName);
    }
    std::vector<std::string> listed;
    for (const auto& block : s.downloader->appBlocks) listed.push_back(block.app.appName);
    EXPECT_EQ(listed, expected);
    for (const char* name : {"Terminal", "DiskManager", "Downloader", "TextEditor"}) EXPECT_TRUE(s.Marked(name)) << name;
    EXPECT_FALSE(s.Marked("FileManager"));
    EXPECT_TRUE(s.pc.pc.Shows("Disk Manager")) << "names are shown in the player's language";
    EXPECT_FALSE(s.downloader->installButton->interactable());
    EXPECT_FALSE(s.downloader->uninstallButton->interactable());
}

TEST(Downloader, ARowSelectsWithRedAndASecondClickDeselects) {
    test::SystemWorld world;
    Store s(world);
    const int files = s.IndexOf("FileManager"), terminal = s.IndexOf("Terminal");
    ASSERT_TRUE(s.pc.pc.Tap("File Manager"));
    EXPECT_EQ(s.downloader->selected, files);
    EXPECT_EQ(s.downloader->appBlocks[static_cast<std::size_t>(files)].text->color(), Downloader::kSelectedColor);
    EXPECT_TRUE(s.downloader->installButton->interactable());
    EXPECT_FALSE(s.downloader->uninstallButton->interactable());

    ASSERT_TRUE(s.pc.pc.Tap("Terminal"));
    EXPECT_EQ(s.downloader->selected, terminal);
    EXPECT_EQ(s.downloader->appBlocks[static_cast<std::size_t>(files)].text->color(), Downloader::kTextColor);
    EXPECT_FALSE(s.downloader->installButton->interactable()) << "an installed app cannot be installed again";
    EXPECT_TRUE(s.downloader->uninstallButton->interactable());

    // Selecting the row that is already selected clears the selection, which is held as -1, and
    // turns both buttons off.
    s.downloader->SelectText(terminal);
    EXPECT_EQ(s.downloader->selected, -1);
    EXPECT_FALSE(s.downloader->installButton->interactable());
    EXPECT_FALSE(s.downloader->uninstallButton->interactable());
    for (const auto& block : s.downloader->appBlocks) EXPECT_EQ(block.text->color(), Downloader::kTextColor);
}

TEST(Downloader, InstallShowsTenStepsOverFiveSecondsThenInstalls) {
    test::SystemWorld world;
    Store s(world);
    ASSERT_TRUE(s.pc.pc.Tap("File Manager"));
    ASSERT_TRUE(s.pc.pc.Tap("Install"));
    ASSERT_TRUE(s.Bar().Showing());
    EXPECT_EQ(s.Bar().progressTitle->text(), "Downloading...");
    EXPECT_EQ(s.Bar().progressImage->color(), ProgressBar::kCopyColor);
    EXPECT_FALSE(s.Bar().progressButton->interactable()) << "it cannot be cancelled";
    // Read in the middle of each half second: 0.1 at once, then a tenth more every half second.
    std::vector<float> seen{s.Bar().Progress()};
    // Moves the readings off the step boundaries: they fall at 0.75, 1.25 and so on up to 4.75
    // seconds, where the bar shows 0.2, 0.3 and at last 1.0. Right on a boundary a reading could
    // catch either step.
    world.Advance(0.25);
    for (int step = 1; step < 10; ++step) {
        world.Advance(0.5);
        seen.push_back(s.Bar().Progress());
    }
    for (int step = 0; step < 10; ++step) EXPECT_NEAR(seen[static_cast<std::size_t>(step)], 0.1f * (step + 1), 1e-5f) << step;
    EXPECT_FALSE(s.pc.os()->IsAppInstalled("FileManager")) << "not before the five seconds are over";
    // This takes the clock to 4.75 + 0.35 = 5.1 seconds. The bar was already full at the last
    // reading, but the app goes in when the five seconds are over.
    world.Advance(0.35);
    EXPECT_FALSE(s.Bar().Showing());
    EXPECT_TRUE(s.pc.os()->IsAppInstalled("FileManager"));
    ASSERT_TRUE(s.HasProgram("FileManager"));
    std::shared_ptr<File> program;
    s.pc.drive.TryGetFile("FileManager.exe", program);
    EXPECT_EQ(program->StorageSize(), 800);
    EXPECT_TRUE(s.Marked("FileManager"));
    EXPECT_EQ(s.downloader->selected, -1) << "the selection is cleared";
    EXPECT_FALSE(s.downloader->installButton->interactable());
}

TEST(Downloader, ClosingFourSecondsIntoAnInstallLeavesTheAppOut) {
    test::SystemWorld world;
    Store s(world);
    s.downloader->SelectText(s.IndexOf("FileManager"));
    s.downloader->Install();
    // Seven half seconds have passed by 3.75 seconds, so the bar shows 0.1 + 7 × 0.1 = 0.8.
    world.Advance(3.75);
    EXPECT_NEAR(s.Bar().Progress(), 0.8f, 1e-5f);
    world.Advance(0.25);
    s.downloader->Close();
    EXPECT_FALSE(s.Bar().Showing());
    // Takes the clock to seven seconds, past the point where the install would have finished.
    world.Advance(3);
    EXPECT_FALSE(s.pc.os()->IsAppInstalled("FileManager"));
    EXPECT_FALSE(s.HasProgram("FileManager"));
}

TEST(Downloader, UninstallTakesASecondAndRemovesTheProgram) {
    test::SystemWorld world;
    Store s(world);
    ASSERT_TRUE(s.pc.pc.Tap("Text Editor"));
    ASSERT_TRUE(s.pc.pc.Tap("Uninstall"));
    EXPECT_EQ(s.Bar().progressTitle->text(), "Uninstalling...");
    EXPECT_EQ(s.Bar().progressImage->color(), ProgressBar::kUninstallColor);
    EXPECT_FALSE(s.Bar().progressButton->interactable());
    world.Advance(0.5);
    // The tolerance is wider than for an install, whose bar holds still between its steps.
    EXPECT_NEAR(s.Bar().Progress(), 0.5f, 0.03f);
    world.Advance(0.45);
    EXPECT_TRUE(s.HasProgram("TextEditor"));
    world.Advance(0.1);
    EXPECT_FALSE(s.Bar().Showing());
    EXPECT_FALSE(s.HasProgram("TextEditor"));
    EXPECT_FALSE(s.pc.os()->IsAppInstalled("TextEditor"));
    EXPECT_FALSE(s.Marked("TextEditor"));
    EXPECT_EQ(s.downloader->selected, -1);
}

TEST(Downloader, AnAppThatDoesNotFitStaysUninstalledWithoutAWord) {
    test::SystemWorld world;
    Store s(world, 60800);  // the boot file, four programs and 400 to spare: the file manager needs 800
    s.downloader->SelectText(s.IndexOf("FileManager"));
    s.downloader->Install();
    // Waits past the five seconds of an install, so the attempt is over. The drive has 60400 of
    // its 60800 units in use, and the 800 needed do not fit in the remaining 400.
    world.Advance(5.1);
    EXPECT_FALSE(s.pc.os()->IsAppInstalled("FileManager"));
    EXPECT_FALSE(s.Marked("FileManager"));
    EXPECT_FALSE(s.pc.os()->messageBox->gameObject().activeSelf());
}
