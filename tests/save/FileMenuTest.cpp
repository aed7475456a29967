/*
 * Covers the slot list: which files become slots, in what order, how a slot looks, and how imports
 * and deletions change the list and the folder together. Saves are written first with chosen write
 * times, then the list is built from the folder and inspected through its load records. Files that
 * cannot be read must vanish without a trace, while files from a newer game stay visible but
 * cannot be opened. Imports run through a scripted picker that hands out queued answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ScriptedMediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/FileMenu.h"
#include "save/GameVersion.h"
#include "save/SlotTestKit.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::save_management;
using test::DataFolder;
using test::SlotList;

namespace {

// For literals known to parse; value() has nothing to return for a malformed text.
GameVersion V(const std::string& text) { return GameVersion::Parse(text).value(); }

Button* OpenButton(const FileMenu::Load& load) { return load.graphic->GetComponent<Button>(); }
GameObject* Badge(const FileMenu::Load& load) { return load.graphic->GetChild(FileMenu::kHardcore); }

// Installs a scripted picker for one test.
struct Picker {
    // Not owned: MediaPicker holds the object, and this pointer is valid until the destructor
    // replaces it.
    ScriptedMediaPicker* picker;
    Picker() {
        auto owned = std::make_unique<ScriptedMediaPicker>();
        picker = owned.get();
        MediaPicker::SetCurrent(std::move(owned));
    }
    ~Picker() { MediaPicker::SetCurrent(nullptr); }
};

}  // namespace

TEST(FileMenu, CompareVersionIgnoringBuildLooksAtMajorThenMinor) {
    // The third and fourth numbers play no part, so 1.8.0 opens 1.8.5. Parts compare as numbers,
    // not text, so 1.10.0 opens 1.9.0. A higher major wins whatever the minor is, as with 2.0.0
    // opening 1.9.9.
    struct Case {
        const char* game;
        const char* file;
        bool openable;
    } cases[] = {
        {"1.8.0", "1.8.5", true},  {"1.8.0", "1.9.0", false}, {"2.0.0", "1.9.9", true}, {"1.8.0", "1.7.12", true},
        {"1.8.0", "2.0.0", false}, {"1.8", "1.8.0.99", true},  {"1.10.0", "1.9.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileMenu::CompareVersionIgnoringBuild(V(c.game), V(c.file)), c.openable) << c.game << " opening " << c.file;
}

TEST(FileMenu, VersionNumbersAreTwoToFourWholeNumbers) {
    for (const char* good : {"1.8", "1.8.0", "1.8.0.4", "0.0", "10.200.3000"}) EXPECT_TRUE(GameVersion::Parse(good)) << good;
    // Signs, spaces, empty parts and trailing letters are all refused, and so is 99999999999,
    // which is more than a 32-bit number can hold.
    for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "a.b", "1.-2", " 1.2", "1.2 ", "99999999999.1", "1.2b"})
        EXPECT_FALSE(GameVersion::Parse(bad)) << bad;
    GameVersion v = V("3.14.15.92");
    EXPECT_EQ(v.major, 3);
    EXPECT_EQ(v.minor, 14);
    EXPECT_EQ(v.build, 15);
    EXPECT_EQ(v.revision, 92);
}

TEST(FileMenu, ListsSavesOldestFirstAndLeavesOutEveryFileThatDoesNotRead) {
    DataFolder data;
    const std::string saves = DataFolder::Saves();
    // The last argument sets the write time. The files below are made in an order that matches
    // neither their names nor their times, so only sorting by time gives First, Second, Third.
    auto good = [&](const std::string& file, const std::string& name, int when) {
        test::SetWriteTime(test::WriteSave(file, test::Header(name)), when);
    };
    good("b.qx", "Second", 20);
    good("a.qx", "Third", 30);
    good("c.qx", "First", 10);
    // Left without its closing brace so that each case can add one faulty member and close the
    // object itself.
    const std::string header = R"({"version":"1.8.0","roomName":"Bad")";
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"no-line-feed.qx", header + "}"},
        {"truncated.qx", header.substr(0, 20)},
        {"wrong-type.qx", header + R"(,"coin":"lots"})" + "\n"},
        {"huge-number.qx", header + R"(,"coin":1e300})" + "\n"},
        {"array.qx", "[1,2,3]\n"},
        {"no-version.qx", R"({"roomName":"Bad"})" "\n"},
        {"word-version.qx", R"({"version":"new","roomName":"Bad"})" "\n"},
        {"deep.qx", std::string(100000, '[') + "\n"},
        {"deep-member.qx", R"({"version":"1.8.0","roomName":"Bad","sign":)" + std::string(5000, '[') + "\n"},
        {"big-picture.qx", header + R"(,"icon":")" + std::string(50u << 20, 'A') + "\"}\n"},
        {"bad-picture.qx", header + R"(,"icon":"not base64!"})" "\n"},
    };
    // These go through the scrambling step, so they unscramble properly and fail later, on the
    // line feed, the JSON or a member's value. The files below are written as they are.
    for (const auto& [file, text] : broken) test::WriteScrambled(file, text);
    test::WritePlain(saves + "empty.qx", "");
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // two characters.
    test::WritePlain(saves + "noise.qx", std::string("\xff\xfe\x00\x01\x80garbage\n\x9c", 14));
    test::WritePlain(saves + "notes.txt", "not a save");

    SlotList list;
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_FALSE(list.empty->activeSelf());
    // Nothing half-made was left behind for the files that failed.
    list.world.Frame();
    std::size_t active = 0;
    // Counts active children, not all of them, so inactive objects under the parent do not disturb
    // the result.
    for (std::size_t i = 0; i < list.files->slotParent->gameObject().childCount(); ++i)
        active += list.files->slotParent->gameObject().GetChild(i)->activeSelf();
    EXPECT_EQ(active, 3u);
}

TEST(FileMenu, ASlotShowsItsPictureNameDateAndBadgeAndFilesOfNewerVersionsDoNotOpen) {
    DataFolder data;
    save_management::GameData hard = test::Header("Hard Room");
    hard.hardcore = true;
    hard.icon = test::PictureText();
    test::SetWriteTime(test::WriteSave("hard.qx", hard), 1);
    save_management::GameData future = test::Header("Future Room", "1.9.0");
    // Marked hardcore on purpose: the badge must stay hidden on a file that cannot be opened, even
    // though its header asks for one.
    future.hardcore = true;
    test::SetWriteTime(test::WriteSave("future.qx", future), 2);
    // An older version with four numbers still opens.
    test::SetWriteTime(test::WriteSave("old.qx", test::Header("Old Room", "1.7.3.1")), 3);

    SlotList list;
    ASSERT_EQ(list.files->loads.size(), 3u);
    // Slots follow the write times 1, 2 and 3 set above, so index 0 is the hardcore room.
    const FileMenu::Load& h = *list.files->loads[0];
    Image* picture = h.graphic->GetChild(FileMenu::kPicture)->GetComponent<Image>();
    ASSERT_TRUE(picture->texture());
    EXPECT_EQ(picture->texture()->width(), 4);
    EXPECT_EQ(h.graphic->GetChild(FileMenu::kRoomName)->GetComponent<Text>()->text(), "Hard Room");
    EXPECT_FALSE(h.graphic->GetChild(FileMenu::kDate)->GetComponent<Text>()->text().empty());
    EXPECT_TRUE(Badge(h)->activeSelf());
    EXPECT_TRUE(OpenButton(h)->interactable());

    const FileMenu::Load& f = *list.files->loads[1];
    EXPECT_FALSE(OpenButton(f)->interactable());
    EXPECT_FALSE(Badge(f)->activeSelf());
    EXPECT_FALSE(FileMenu::Openable(f));
    EXPECT_TRUE(FileMenu::Openable(*list.files->loads[2]));
    EXPECT_FALSE(Badge(*list.files->loads[2])->activeSelf());
}

TEST(FileMenu, ImportTakesSavesUnderAFreeNameAndRefusesEverythingElse) {
    DataFolder data;
    const std::string outside = test::TempFolder("downloads");
    // Writes a scrambled file outside the saves folder, as a shared save would arrive, and returns
    // its path for the picker to answer with.
    auto external = [&](const std::string& name, const std::string& text) {
        const std::string path = outside + "/" + name;
        SaveUtility::Save(path, SaveUtility::EncryptDecrypt(text));
        return path;
    };
    // A header and its line feed with nothing after it is already a complete save.
    const std::string room = test::Header("Imported").ToJson() + "\n";
    // Occupies Taken.qx, so the two imports of that name below must become (1) and then (2).
    test::WriteSave("Taken.qx", test::Header("Already Here"));

    struct Case {
        std::string picked;
        std::string message;    // "" for a successful import
        std::string stored;     // the file it becomes, for a successful import
    } cases[] = {
        {external("Shared.qx.bin", room), "", "Shared.qx"},
        {external("Taken.qx", room), "", "Taken (1).qx"},
        {external("Taken.qx.bin", room), "", "Taken (2).qx"},
        {external("notes.txt", room), "Import failed! Not supported file.", ""},
        {external("Shared.bin", room), "Import failed! Not supported file.", ""},
        {external("Broken.qx", "no line feed"), "Import failed! An error occurred while loading the file, please make sure the file version is 1.7.0 and above.", ""},
        {outside + "/Missing.qx", "Import failed! An error occurred while loading the file, please make sure the file version is 1.7.0 and above.", ""},
    };
    Picker scripted;
    SlotList list;
    for (const Case& c : cases) {
        // Counted again for each case, because the successful imports before it have already added
        // slots and files.
        const std::size_t before = list.files->loads.size();
        const std::size_t filesBefore = FileSystem::ListFiles(DataFolder::Saves(), ".qx").size();
        scripted.picker->answers.push_back(c.picked);
        list.files->Import();
        EXPECT_EQ(list.TakeMessage(), c.message) << c.picked;
        if (c.message.empty()) {
            ASSERT_EQ(list.files->loads.size(), before + 1) << c.picked;
            // An import is appended at the end of the list, so the newest slot is the last one.
            EXPECT_EQ(FileSystem::FileName(list.files->loads.back()->loader->Path), c.stored);
            EXPECT_EQ(list.files->loads.back()->loader->GameData->roomName, "Imported");
        } else {
            EXPECT_EQ(list.files->loads.size(), before) << c.picked;
            // A failed import leaves no file behind.
            EXPECT_EQ(FileSystem::ListFiles(DataFolder::Saves(), ".qx").size(), filesBefore) << c.picked;
        }
    }
    EXPECT_EQ(scripted.picker->mimeTypes.front(), "*/*");

    // Picking nothing does nothing; a picker that cannot open says so.
    scripted.picker->answers.push_back("");
    // An empty answer means the player cancelled, which must not bring up a message.
    list.files->Import();
    EXPECT_EQ(list.TakeMessage(), "");
    scripted.picker->available = false;
    list.files->Import();
    EXPECT_EQ(list.TakeMessage(), "No permission to open the file.");
}

TEST(FileMenu, ImportingIntoAnEmptyListHidesThePlaceholderAndDeletingTheLastSlotShowsIt) {
    DataFolder data;
    Picker scripted;
    SlotList list;
    EXPECT_TRUE(list.empty->activeSelf());
    const std::string outside = test::TempFolder("downloads") + "/Only.qx";
    SaveUtility::Save(outside, SaveUtility::EncryptDecrypt(test::Header("Only").ToJson() + "\n"));
    scripted.picker->answers.push_back(outside);
    list.files->Import();
    ASSERT_EQ(list.files->loads.size(), 1u);
    EXPECT_FALSE(list.empty->activeSelf());

    // This copy keeps the record alive after the list lets go of it, so its graphic can still be
    // examined below.
    std::shared_ptr<FileMenu::Load> only = list.files->loads.front();
    // Copied before the deletion so the file can be looked up afterwards.
    const std::string path = only->loader->Path;
    list.files->DeleteLoadButton(only);
    EXPECT_TRUE(list.files->loads.empty());
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_TRUE(list.empty->activeSelf());
    // The slot's object is gone only after a frame has passed; its handle then tests as empty.
    list.world.Frame();
    EXPECT_FALSE(only->graphic);
}
