/*
 * Drives the information page of a save slot the way a player would: open a slot, read its
 * details, rename it, delete it or export it. The fixture builds the page by hand on top of the
 * slot list and connects it with a menu stack, so each test can follow both the page and the list
 * behind it. Tests write their save files before building the fixture, since the list is filled
 * from the data folder. Results are checked on disk as well as on screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/MenuManager.h"
#include "platform/services/ScriptedMediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "save/FileInformation.h"
#include "save/SlotTestKit.h"
#include "ui/ConfirmationDialog.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::save_management;
using test::DataFolder;

namespace {

// The slot list with its information page on a menu stack "Files" → "FileInformation".
struct Page : test::SlotList {
    frame::MenuManager* menus = nullptr;
    FileInformation* info = nullptr;
    InputField* name = nullptr;
    Button* apply = nullptr;
    Text* playtime = nullptr;
    Text* location = nullptr;
    GameObject* sign = nullptr;
    Text* signName = nullptr;
    GameObject* exportButton = nullptr;
    ui::ConfirmationDialog* dialog = nullptr;

    Page() {
        GameObject& root = canvas.gameObject();
        menus = &root.AddComponent<frame::MenuManager>();
        GameObject* filesPage = root.CreateChild<RectTransform>("Files");
        GameObject* infoPage = root.CreateChild<RectTransform>("FileInformation");
        // The page starts hidden; opening a slot through the menu stack is what brings it up.
        infoPage->SetActive(false);
        menus->menus = {filesPage, infoPage};
        // List and page refer to each other and share one menu stack, so opening a slot can push
        // the page and finishing there can return to the list.
        files->menuManager = menus;

        GameObject* field = infoPage->CreateChild<RectTransform>("Name");
        field->AddComponent<Image>();
        name = &field->AddComponent<InputField>();
        name->SetTextComponent(&field->CreateChild<RectTransform>("Text")->AddComponent<Text>());
        GameObject* applyObject = infoPage->CreateChild<RectTransform>("Apply");
        applyObject->AddComponent<Image>();
        apply = &applyObject->AddComponent<Button>();
        playtime = &infoPage->CreateChild<RectTransform>("Playtime")->AddComponent<Text>();
        location = &infoPage->CreateChild<RectTransform>("Location")->AddComponent<Text>();
        sign = infoPage->CreateChild<RectTransform>("Sign");
        signName = &sign->AddComponent<Text>();
        exportButton = infoPage->CreateChild<RectTransform>("Export");
        dialog = &root.CreateChild<RectTransform>("Dialog")->AddComponent<ui::ConfirmationDialog>();

        info = &infoPage->AddComponent<FileInformation>();
        info->nameInput = name;
        info->applyButton = apply;
        info->playtimeText = playtime;
        info->fileLocationText = location;
        info->sign = sign;
        info->signNameText = signName;
        info->messageBox = box;
        info->fileMenu = files;
        info->exportButton = exportButton;
        info->deleteConfirmationDialog = dialog;
        info->menuManager = menus;
        files->fileInformation = info;
        // Runs one frame once everything is connected, so the components start with their
        // references filled in.
        world.Frame();
    }
    // Goes through the list as a click would. The slot must exist, since at() throws for an index
    // past the end.
    void Open(std::size_t slot) {
        files->ShowFileInformation(files->loads.at(slot));
        world.Frame();
    }
};

}  // namespace

TEST(FileInformation, ShowsThePlayingTimeInMinutesTheFileNameAndTheSignature) {
    // Seconds are divided by 60 and shown with at most two decimals, trailing zeros dropped: 100 /
    // 60 = 1.666... gives 1.67, while 7200 / 60 gives 120.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "Playing Time:\n0 min"}, {90, "Playing Time:\n1.5 min"}, {100, "Playing Time:\n1.67 min"}, {7200, "Playing Time:\n120 min"}};
    for (const Case& c : cases) EXPECT_EQ(FileInformation::PlaytimeText(c.seconds), c.text) << c.seconds;

    DataFolder data;
    save_management::GameData plain = test::Header("Plain");
    plain.playtime = 90;
    // The write times fix the slot order: time 1 becomes slot 0 and time 2 becomes slot 1.
    test::SetWriteTime(test::WriteSave("Plain.qx", plain), 1);
    save_management::GameData signedRoom = test::Header("Signed");
    signedRoom.sign = "Torvane";
    test::SetWriteTime(test::WriteSave("Signed Room.qx", signedRoom), 2);
    Page page;
    page.Open(0);
    EXPECT_EQ(page.menus->topName(), "FileInformation");
    EXPECT_EQ(page.name->text(), "Plain");
    EXPECT_EQ(page.playtime->text(), "Playing Time:\n1.5 min");
    EXPECT_EQ(page.location->text(), "Plain.qx");
    // An unsigned save hides the signature object altogether instead of showing an empty name.
    EXPECT_FALSE(page.sign->activeSelf());
    // The field still holds the current name, so there is nothing to apply yet.
    EXPECT_FALSE(page.apply->interactable());
    // Back to the list first, so the second slot is opened from the same state as the first. The
    // page is reused and must replace every value it showed.
    page.menus->Back();
    page.Open(1);
    EXPECT_TRUE(page.sign->activeSelf());
    EXPECT_EQ(page.signName->text(), "Torvane");
    EXPECT_EQ(page.location->text(), "Signed Room.qx");
}

TEST(FileInformation, RenamingNeedsANewNonEmptyNameAndRewritesOnlyTheHeader) {
    DataFolder data;
    const std::string path = test::WriteSave("Room.qx", test::Header("Room"), R"({"itemData":[],"scene":{}})");
    Page page;
    page.Open(0);
    struct Case {
        const char* typed;
        // The comparison is exact: a lone space counts as a name, and "room" differs from "Room"
        // by case alone.
        bool enabled;
    } cases[] = {{"Room", false}, {"", false}, {"Room 2", true}, {" ", true}, {"room", true}};
    for (const Case& c : cases) {
        page.name->SetText(c.typed);
        EXPECT_EQ(page.apply->interactable(), c.enabled) << '"' << c.typed << '"';
    }
    // Refused names change nothing even when applied from code.
    page.name->SetText("Room");
    // Calling ApplyEdit directly bypasses the disabled button, so the method has to refuse the
    // unchanged name itself and stay on the page.
    page.info->ApplyEdit();
    EXPECT_EQ(page.menus->topName(), "FileInformation");

    page.name->SetText("Workshop");
    page.info->ApplyEdit();
    EXPECT_EQ(page.menus->topName(), "Files");
    // A new loader reads the file from disk, so the checks do not depend on what the page holds in
    // memory.
    DataLoader reread(path);
    reread.LoadFromPath();
    EXPECT_EQ(reread.GameData->roomName, "Workshop");
    // The content must come back character for character, which shows the rename did not rebuild
    // it.
    EXPECT_EQ(*reread.Content, R"({"itemData":[],"scene":{}})");
    // The slot in the list has to follow the rename without the list being built again.
    EXPECT_EQ(page.files->loads[0]->graphic->GetChild(FileMenu::kRoomName)->GetComponent<Text>()->text(), "Workshop");
    // The file keeps its name: only the room is renamed.
    EXPECT_TRUE(FileSystem::Exists(path));
}

TEST(FileInformation, DeletingAsksFirstAndTheLastDeletedSlotShowsThePlaceholder) {
    DataFolder data;
    const std::string path = test::WriteSave("Only.qx", test::Header("Only"));
    Page page;
    page.Open(0);
    // Asking only opens the dialog; the file goes when Yes is answered, and No leaves the way open
    // to ask again.
    page.info->AskDeleteMessage();
    EXPECT_TRUE(FileSystem::Exists(path));
    page.dialog->No();
    EXPECT_TRUE(FileSystem::Exists(path));
    page.info->AskDeleteMessage();
    page.dialog->Yes();
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_TRUE(page.files->loads.empty());
    EXPECT_TRUE(page.empty->activeSelf());
    EXPECT_EQ(page.menus->topName(), "Files");
}

TEST(FileInformation, ExportCopiesTheFileOutAndSaysWhereOrThatItCannot) {
    DataFolder data;
    const std::string path = test::WriteSave("Room.qx", test::Header("Room"));
    auto owned = std::make_unique<ScriptedMediaPicker>();
    // Ownership moves to MediaPicker on the next line, so this reference stays usable only until
    // another picker is installed.
    ScriptedMediaPicker& picker = *owned;
    MediaPicker::SetCurrent(std::move(owned));
    Page page;
    page.Open(0);
    // The export folder is still empty when the page opens, which is what hides the button.
    EXPECT_FALSE(page.exportButton->activeSelf());  // this device exports nothing
    picker.exportFolder = test::TempFolder("exported");
    // Export is called directly, so it works from the folder set just now although the button was
    // hidden earlier.
    page.info->Export();
    const std::string copy = picker.exportFolder + "/Room.qx";
    EXPECT_EQ(page.TakeMessage(), "Exported to " + copy);
    EXPECT_EQ(FileSystem::ReadText(copy), FileSystem::ReadText(path));
    // The first copy already holds the plain name, so the second is numbered instead of
    // overwriting it.
    page.info->Export();
    EXPECT_EQ(page.TakeMessage(), "Exported to " + picker.exportFolder + "/Room (1).qx");
    // With the folder empty again, the copy cannot be made and the message has to say so.
    picker.exportFolder.clear();
    page.info->Export();
    EXPECT_EQ(page.TakeMessage(), "No permission to open the file.");
    // Removes the scripted picker so later tests do not inherit it; the reference above is dead
    // from here on.
    MediaPicker::SetCurrent(nullptr);
}
