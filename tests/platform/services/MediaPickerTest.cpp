/*
 * Exercises the file browser and the media pickers with real files in temporary folders. The
 * browser is first checked as a plain listing, then opened over a test interface and driven by
 * taps, with a frame run after each one, while a callback collects the paths it reports. The
 * picker tests export a file twice, play back scripted answers and check the naming rule that
 * stops a copy from landing on an existing file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/DesktopMediaPicker.h"
#include "platform/services/FileBrowser.h"
#include "platform/services/ScriptedMediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;

namespace {

std::string Folder(const std::string& hint) { return qx::test::TempFolder(hint); }

void WriteFile(const std::string& path, const std::string& text = "x") { FileSystem::WriteAtomic(path, text); }

}  // namespace

TEST(FileBrowser, ListsFoldersThenFilesByNameWithoutHiddenOnes) {
    const std::string root = Folder("browse");
    FileSystem::CreateDirectories(root + "/beta");
    FileSystem::CreateDirectories(root + "/Alpha");
    FileSystem::CreateDirectories(root + "/.cache");
    WriteFile(root + "/b.qx");
    WriteFile(root + "/a.txt");
    WriteFile(root + "/.secret");
    // Six entries exist, but the two that begin with a dot are left out, which leaves four. "b.qx"
    // was written before "a.txt", so the expected order cannot come from creation order.
    auto entries = FileBrowser::List(root);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "Alpha");
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[1].name, "beta");
    EXPECT_EQ(entries[2].name, "a.txt");
    EXPECT_FALSE(entries[2].folder);
    EXPECT_EQ(entries[3].path, root + "/b.qx");
    // The second argument caps the result: four entries qualify and two come back. A folder that
    // does not exist gives an empty list, not an error.
    EXPECT_EQ(FileBrowser::List(root, 2).size(), 2u);
    EXPECT_TRUE(FileBrowser::List(root + "/missing").empty());
}

TEST(FileBrowser, WalksIntoFoldersAndPicksAFileOrNothing) {
    qx::test::UiWorld world;
    const std::string root = Folder("browse"), other = Folder("other");
    FileSystem::CreateDirectories(root + "/Rooms");
    WriteFile(root + "/Rooms/Shared.qx");
    WriteFile(other + "/Elsewhere.qx");
    std::vector<std::string> picked;
    // Each root pairs the name on its button with the folder it opens. The callback appends, so
    // the test can count the calls as well as see the values.
    FileBrowser* browser = FileBrowser::Open({{"Game Data", root}, {"Home", other}}, [&](const std::string& p) { picked.push_back(p); });
    ASSERT_NE(browser, nullptr);
    world.Frame();
    // Driven as a player would: the rows and buttons show their names.
    auto tap = [&](const std::string& text) {
        GameObject* element = UiDriver::FindClickable(UiDriver::OverlayCanvases(), text);
        // A failed ASSERT returns from the lambda alone, so the test carries on with its next line
        // after a tap that found nothing.
        ASSERT_NE(element, nullptr) << text;
        std::string error;
        EXPECT_TRUE(UiDriver::Tap(*element, &error)) << error;
        // The frame lets the interface settle before the next tap looks for its text.
        world.Frame();
    };
    tap("Home");
    EXPECT_EQ(browser->folder(), other);
    tap("Game Data");
    // Folder rows are labelled with a trailing slash, so the text to find is "Rooms/" although the
    // folder is named "Rooms".
    tap("Rooms/");
    EXPECT_EQ(browser->folder(), root + "/Rooms");
    tap("Up");
    EXPECT_EQ(browser->folder(), root);
    tap("Rooms/");
    tap("Shared.qx");
    EXPECT_EQ(picked, (std::vector<std::string>{root + "/Rooms/Shared.qx"}));
    world.Frame();
    EXPECT_TRUE(UiDriver::ScreenLines(UiDriver::OverlayCanvases()).empty());

    FileBrowser::Open({{"Game Data", root}}, [&](const std::string& p) { picked.push_back(p); });
    world.Frame();
    tap("Cancel");
    // Cancelling uses the same callback with an empty path, so the earlier pick and this one make
    // two calls.
    EXPECT_EQ(picked.back(), "");
    EXPECT_EQ(picked.size(), 2u);
}

TEST(MediaPicker, ExportsAreCopiesUnderAFreeName) {
    const std::string source = Folder("saves") + "/Room.qx";
    WriteFile(source, "the room");
    DesktopMediaPicker desktop;
    // The test does not create this last subfolder; exporting has to cope with that.
    desktop.exportFolder = Folder("documents") + "/Vexlor";
    std::vector<std::string> written;
    ASSERT_TRUE(desktop.ExportFile(source, [&](const std::string& d) { written.push_back(d); }));
    ASSERT_TRUE(desktop.ExportFile(source, [&](const std::string& d) { written.push_back(d); }));
    EXPECT_EQ(written, (std::vector<std::string>{desktop.exportFolder + "/Room.qx", desktop.exportFolder + "/Room (1).qx"}));
    EXPECT_EQ(FileSystem::ReadText(written[1]), "the room");
    EXPECT_FALSE(desktop.ExportFile(source + ".gone", nullptr));
    EXPECT_TRUE(desktop.CanExport());

    ScriptedMediaPicker scripted;
    EXPECT_FALSE(scripted.CanExport());
    EXPECT_FALSE(scripted.ExportFile(source, nullptr));
    // Answers are handed out in order, one a call. The third request finds none left and gets an
    // empty path, just like the scripted "" before it.
    scripted.answers = {"/a", ""};
    std::vector<std::string> picked;
    EXPECT_TRUE(scripted.PickFile("*/*", [&](const std::string& p) { picked.push_back(p); }));
    EXPECT_TRUE(scripted.PickFile("image/*", [&](const std::string& p) { picked.push_back(p); }));
    EXPECT_TRUE(scripted.PickFile("*/*", [&](const std::string& p) { picked.push_back(p); }));
    EXPECT_EQ(picked, (std::vector<std::string>{"/a", "", ""}));
    EXPECT_EQ(scripted.mimeTypes[1], "image/*");
    // When unavailable, the picker returns false and leaves the callback uncalled, so the count
    // stays at three.
    scripted.available = false;
    EXPECT_FALSE(scripted.PickFile("*/*", [&](const std::string& p) { picked.push_back(p); }));
    EXPECT_EQ(picked.size(), 3u);
}

TEST(MediaPicker, FreePathNumbersCopiesBeforeTheExtension) {
    const std::string folder = Folder("free");
    EXPECT_EQ(MediaPicker::FreePath(folder, "Room.qx"), folder + "/Room.qx");
    WriteFile(folder + "/Room.qx");
    WriteFile(folder + "/Room (1).qx");
    EXPECT_EQ(MediaPicker::FreePath(folder, "Room.qx"), folder + "/Room (2).qx");
    // A name without a dot has no extension to keep last, so the number goes at the very end.
    WriteFile(folder + "/notes");
    EXPECT_EQ(MediaPicker::FreePath(folder, "notes"), folder + "/notes (1)");
}
