/*
 * Runs the file manager program on a simulated computer and checks it from the user's side:
 * captions are tapped, then button states, rows and the drives' file lists are read back. The rig
 * fits a second drive, boots to the desktop and opens the program, and the tests work through that
 * window. Selection and clipboard source are positions in a drive's list, so the order of files
 * matters, and pasted files are expected at its end.
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/software/FileManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"

using namespace qx;
using component::Storage;
using component::software::File;
using component::software::FileManager;
using test::Plain;
using test::Program;
using test::ToolComputer;

namespace {

// A desktop whose system drive holds the file manager and `files`, with a second drive of the
// given capacity (locked when a password is given); the file manager open on it.
struct Files {
    test::SystemWorld& world;
    ToolComputer pc;
    // Refers to a drive that pc creates, so it has to stay declared after pc: members are
    // initialised in the order of declaration.
    Storage& second;
    FileManager* manager = nullptr;

    Files(test::SystemWorld& w, std::vector<std::shared_ptr<File>> files, std::int32_t secondCapacity = 100000,
          const std::string& secondPassword = "")
        : world(w), pc(w, With(std::move(files)), 10000, 2), second(pc.pc.AddDrive("Second", secondCapacity, "", 1)) {
        // Names and password have to be in place before the program opens, since the password
        // decides whether the second drive is listed.
        pc.drive.storageName = "System";
        second.storageName = "Second";
        second.password = secondPassword;
        pc.BootToDesktop();
        manager = &pc.Open<FileManager>("FileManager.exe");
    }
    static std::vector<std::shared_ptr<File>> With(std::vector<std::shared_ptr<File>> files) {
        files.insert(files.begin(), Program("FileManager"));
        return files;
    }
    // Searches the drive that is selected now, so a test has to switch drives first. An unknown
    // path goes through ADD_FAILURE because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    int Index(const std::string& path) const {
        const auto& list = manager->selectedStorage->files;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->path == path) return static_cast<int>(i);
        }
        ADD_FAILURE() << path << " is not listed";
        return -1;
    }
    // What the rows show, in order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& row : manager->fileBlocks) out.push_back(row.text->text());
        return out;
    }
    bool Can(const platform::Ref<platform::Button>& b) const { return b->interactable(); }
    // ActionsOn and ActionsOff are not each other's negation: with some of the four buttons on and
    // others off both return false, so expecting either one also catches a mixed state.
    bool ActionsOn() const {
        return Can(manager->cutButton) && Can(manager->copyButton) && Can(manager->renameButton) && Can(manager->deleteButton);
    }
    bool ActionsOff() const {
        return !Can(manager->cutButton) && !Can(manager->copyButton) && !Can(manager->renameButton) && !Can(manager->deleteButton);
    }
    // Takes the new name without its extension. A failing ASSERT leaves this helper but not the
    // calling test, which goes on with its own checks.
    void RenameTo(const std::string& path, const std::string& name) {
        // A tap on the selected row would deselect it.
        const std::shared_ptr<File> selected = manager->GetSelectedFile();
        if (!selected || selected->path != path) {
            ASSERT_TRUE(pc.pc.Tap(path));
        }
        ASSERT_TRUE(pc.pc.Tap("Rename"));
        platform::InputField& field = *manager->fileNameInput;
        ASSERT_TRUE(field.gameObject().activeSelf());
        field.SetText(name);
        field.DeactivateInputField();
        EXPECT_FALSE(field.gameObject().activeSelf());
    }
};

}  // namespace

TEST(FileManager, ListsTheBootDriveEvenLockedAndHidesALockedSecondDrive) {
    test::SystemWorld world;
    {
        Files f(world, {Plain("notes.txt")});
        EXPECT_TRUE(f.pc.pc.Shows("0. System"));
        EXPECT_TRUE(f.pc.pc.Shows("1. Second"));
        EXPECT_EQ(f.manager->selectedStorage.get(), &f.pc.drive) << "drive 0 is shown first";
        EXPECT_EQ(f.pc.os()->occupied, 2) << "every drive is in use while it is open";
        ASSERT_TRUE(f.pc.pc.Tap("1. Second"));
        EXPECT_EQ(f.manager->selectedStorage.get(), &f.second);
        EXPECT_TRUE(f.Rows().empty());
        ASSERT_TRUE(f.pc.pc.Tap("X"));
        // A frame passes before the count is read, so that closing can take effect; occupied then
        // falls from 2 to 1, the boot drive.
        world.Frame();
        EXPECT_EQ(f.pc.os()->occupied, 1);
    }
    test::SystemWorld other;
    Files locked(other, {}, 100000, "secret");
    EXPECT_TRUE(locked.pc.pc.Shows("0. System"));
    EXPECT_FALSE(locked.pc.pc.Shows("1. Second"));
}

TEST(FileManager, PullingASecondDriveWhileItIsOpenFaultsTheSystem) {
    test::SystemWorld world;
    Files f(world, {});
    // The system did not boot from this drive, yet occupied covers it while the window is open, so
    // losing it is a fault.
    test::Pull(f.second);
    world.Advance(0.2);
    ASSERT_NE(f.pc.os(), nullptr);
    EXPECT_TRUE(f.pc.os()->error) << "every drive was in use";
}

TEST(FileManager, SelectingTogglesAndProtectedFilesKeepTheirPlaceButNotTheirVisibility) {
    test::SystemWorld world;
    Files f(world, {Plain("notes.txt"), Plain("old.txt", "", true)});
    // -1 stands for no selection, which keeps the actions and the toggle off. Paste is off for
    // another reason: nothing has been cut or copied yet.
    EXPECT_EQ(f.manager->selectedFile, -1);
    EXPECT_TRUE(f.ActionsOff());
    EXPECT_FALSE(f.manager->hiddenToggle->interactable());
    EXPECT_FALSE(f.Can(f.manager->pasteButton));
    const int old = f.Index("old.txt");
    EXPECT_EQ(f.manager->fileBlocks[static_cast<std::size_t>(old)].text->color(), FileManager::kHiddenColor);

    ASSERT_TRUE(f.pc.pc.Tap("notes.txt"));
    EXPECT_EQ(f.manager->selectedFile, f.Index("notes.txt"));
    EXPECT_TRUE(f.ActionsOn());
    EXPECT_EQ(f.manager->fileBlocks[static_cast<std::size_t>(f.manager->selectedFile)].block->color(), f.manager->selectedColor);
    ASSERT_TRUE(f.pc.pc.Tap("notes.txt"));
    EXPECT_EQ(f.manager->selectedFile, -1) << "a second tap deselects";
    EXPECT_TRUE(f.ActionsOff());

    for (const char* path : {"System/boot.bin", "FileManager.exe"}) {
        ASSERT_TRUE(f.pc.pc.Tap(path));
        EXPECT_TRUE(f.ActionsOff()) << path;
        ASSERT_TRUE(f.manager->hiddenToggle->interactable()) << path;
        EXPECT_EQ(f.manager->hiddenToggle->isOn(), f.manager->GetSelectedFile()->hidden) << path;
    }
    // The program file hidden and shown again through the toggle.
    ASSERT_TRUE(f.pc.pc.Tap("Hidden"));
    EXPECT_TRUE(f.manager->GetSelectedFile()->hidden);
    EXPECT_EQ(f.manager->fileBlocks[static_cast<std::size_t>(f.manager->selectedFile)].text->color(), FileManager::kHiddenColor);
    // The Delete button is off for this file, so a tap could not get here; the direct call shows
    // that the method itself refuses.
    f.manager->Delete();
    EXPECT_TRUE(f.pc.drive.ContainsFile("FileManager.exe")) << "never deleted, even when asked directly";
}

TEST(FileManager, CopyPastesAgainAndCutMovesOnlyWhenTheFileFits) {
    test::SystemWorld world;
    // The second drive holds 100 units: notes.txt takes 5 and fits, big.txt takes 200 and does
    // not.
    Files f(world, {Plain("notes.txt", "hello"), Plain("big.txt", std::string(200, 'b'))}, 100);
    ASSERT_TRUE(f.pc.pc.Tap("notes.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Copy"));
    EXPECT_TRUE(f.Can(f.manager->pasteButton));
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    EXPECT_EQ(f.Rows().back(), "notes (1).txt");
    EXPECT_TRUE(f.Can(f.manager->pasteButton)) << "a copy can be pasted again";
    ASSERT_TRUE(f.pc.pc.Tap("1. Second"));
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    ASSERT_EQ(f.second.files.size(), 1u);
    EXPECT_EQ(f.second.files[0]->content, "hello");
    // sourceFileIndex still points at the original, since the first paste was added behind it.
    // Comparing pointers shows that the two drives do not share one File object.
    EXPECT_NE(f.second.files[0], f.pc.drive.files[static_cast<std::size_t>(f.manager->sourceFileIndex)]) << "a new record";

    // Cut onto a drive without room: the file stays, and paste is off all the same.
    ASSERT_TRUE(f.pc.pc.Tap("0. System"));
    ASSERT_TRUE(f.pc.pc.Tap("big.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Cut"));
    ASSERT_TRUE(f.pc.pc.Tap("1. Second"));
    // 5 + 200 units exceed 100, so the move is refused. Unlike a copy, a cut is used up by one
    // paste, even a failed one.
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    EXPECT_TRUE(f.pc.drive.ContainsFile("big.txt"));
    EXPECT_EQ(f.second.files.size(), 1u);
    EXPECT_FALSE(f.Can(f.manager->pasteButton));

    // A copy that does not fit is dropped.
    ASSERT_TRUE(f.pc.pc.Tap("0. System"));
    ASSERT_TRUE(f.pc.pc.Tap("big.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Copy"));
    ASSERT_TRUE(f.pc.pc.Tap("1. Second"));
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    EXPECT_EQ(f.second.files.size(), 1u);

    // Cut that fits: the very record moves.
    ASSERT_TRUE(f.pc.pc.Tap("0. System"));
    const std::shared_ptr<File> notes = f.pc.drive.files[static_cast<std::size_t>(f.Index("notes.txt"))];
    ASSERT_TRUE(f.pc.pc.Tap("notes.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Cut"));
    ASSERT_TRUE(f.pc.pc.Tap("1. Second"));
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    EXPECT_FALSE(f.pc.drive.ContainsFile("notes.txt"));
    EXPECT_EQ(f.second.files.back(), notes);
    EXPECT_EQ(notes->path, "notes (1).txt") << "its name was taken there";
}

TEST(FileManager, CutIntoTheSameDriveMovesTheFileToTheEndUnderANumberedName) {
    test::SystemWorld world;
    Files f(world, {Plain("a.txt", "a"), Plain("b.txt", "b")});
    ASSERT_TRUE(f.pc.pc.Tap("a.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Cut"));
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    // The name is chosen while the original is still in the list, so the moved file collides with
    // itself and gets a number, although a.txt is free afterwards.
    EXPECT_EQ(f.Rows().back(), "a (1).txt");
    EXPECT_FALSE(f.pc.drive.ContainsFile("a.txt"));
    EXPECT_EQ(f.pc.drive.files.back()->content, "a");
}

TEST(FileManager, AClipboardPositionThatIsGoneDoesNothing) {
    test::SystemWorld world;
    Files f(world, {Plain("keep.txt"), Plain("last.txt")});
    ASSERT_TRUE(f.pc.pc.Tap("last.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Copy"));
    // The clipboard remembers a position, not the file. Taking the last file matters: after
    // deleting an earlier one, the position would name the file that moved up into it.
    ASSERT_TRUE(f.pc.pc.Tap("Delete"));
    const std::size_t before = f.pc.drive.files.size();
    ASSERT_TRUE(f.pc.pc.Tap("Paste"));
    EXPECT_EQ(f.pc.drive.files.size(), before);
}

TEST(FileManager, RenamingKeepsTheExtensionAndRefusesATakenName) {
    test::SystemWorld world;
    Files f(world, {Plain("a.pic"), Plain("c.pic"), Plain("taken.pic")});
    f.RenameTo("a.pic", "b");
    EXPECT_TRUE(f.pc.drive.ContainsFile("b.pic"));
    EXPECT_TRUE(f.pc.pc.Shows("b.pic"));
    f.RenameTo("b.pic", "x.y");
    EXPECT_TRUE(f.pc.drive.ContainsFile("x.y.pic")) << "dots of the name stay in front of the old extension";
    // taken and .pic give the path of another file, so c.pic keeps its name. Pasting numbers a
    // taken name, renaming does not.
    f.RenameTo("c.pic", "taken");
    EXPECT_TRUE(f.pc.drive.ContainsFile("c.pic"));
    EXPECT_FALSE(f.pc.drive.ContainsFile("taken (1).pic")) << "a taken name is ignored, not numbered";
    f.RenameTo("c.pic", "c");
    EXPECT_TRUE(f.pc.drive.ContainsFile("c.pic")) << "its own name is taken by itself";
}

TEST(FileManager, ChangesReachTheDesktopWhenItCloses) {
    test::SystemWorld world;
    Files f(world, {Plain("notes.txt"), Plain("gone.txt")});
    ASSERT_TRUE(f.pc.pc.Tap("notes.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Hidden"));
    ASSERT_TRUE(f.pc.pc.Tap("gone.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("Delete"));
    EXPECT_FALSE(f.pc.drive.ContainsFile("gone.txt"));
    ASSERT_TRUE(f.pc.pc.Tap("X"));
    // Two frames pass so that the window can close and the desktop can catch up before its icons
    // are looked for.
    world.Frame();
    world.Frame();
    EXPECT_FALSE(f.pc.pc.Shows("notes"));
    EXPECT_FALSE(f.pc.pc.Shows("gone"));
}
