/*
 * Fills in the new-room form on the test menu and follows a room from its settings to a save file
 * and into the running game. The header rules are checked on the static header builder, while
 * Create is judged by the loader it returns, the files in the saves folder and what a fresh loader
 * reads back. Form wires the page and runs one frame before a test uses it. Opening a room works
 * only for a layout whose name is registered as a scene, which here is "Test Layout".
 */
#include <gtest/gtest.h>

#include "frame/MenuTestKit.h"
#include "frame/SceneSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

using namespace qx;
using namespace qx::platform;
using frame::SceneSettings;

namespace {

// The new-room form on the test menu.
struct Form {
    // Owns the scenes that the pointers below lead into, so these are dead once the menu has been
    // left for a room.
    test::MenuWorld w;
    SceneSettings* form = nullptr;
    InputField* name = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    GameObject* moreCash = nullptr;
    Toggle* moreCashToggle = nullptr;
    Text* roomText = nullptr;

    // The layouts become the list that the previous and next steps walk through, starting at index
    // 0.
    explicit Form(std::vector<std::string> layouts = {"Test Layout"}) {
        test::TestMenuParts& menu = w.LoadMenu();
        GameObject* page = menu.menus->menus.front()->CreateChild<RectTransform>("NewRoom");
        name = &page->AddComponent<InputField>();
        left = &page->CreateChild<RectTransform>("Left")->AddComponent<Button>();
        right = &page->CreateChild<RectTransform>("Right")->AddComponent<Button>();
        moreCash = page->CreateChild<RectTransform>("More Cash");
        moreCashToggle = &moreCash->CreateChild<RectTransform>("Toggle")->AddComponent<Toggle>();
        roomText = &page->CreateChild<RectTransform>("Room")->AddComponent<Text>();
        form = &page->AddComponent<SceneSettings>();
        form->inputName = name;
        form->leftRoomButton = left;
        form->rightRoomButton = right;
        form->moreCash = moreCash;
        form->moreCashToggle = moreCashToggle;
        form->roomText = roomText;
        form->roomsName = std::move(layouts);
        // All fields must be set before this frame: by its end the form shows the first layout's
        // name and has set its two arrow buttons.
        w.world.Frame();
    }
};

}  // namespace

TEST(SceneSettings, ANewRoomStartsWith2000OrWithMoreCashButNeverInHardcore) {
    struct Case {
        bool hardcore, moreCash;
        // Hardcore wins over more cash: with both set the room starts with 2000, not 100000.
        int coin;
    } cases[] = {{false, false, 2000}, {false, true, 100000}, {true, false, 2000}, {true, true, 2000}};
    for (const Case& c : cases) {
        save_management::GameData h = SceneSettings::NewHeader("Name", 2, false, c.hardcore, c.moreCash);
        EXPECT_EQ(h.coin, c.coin) << c.hardcore << c.moreCash;
        EXPECT_EQ(h.hardcore, c.hardcore);
    }
    save_management::GameData h = SceneSettings::NewHeader("My Room", 2, false, false, false);
    EXPECT_EQ(h.version, VEXLOR_VERSION);
    EXPECT_EQ(h.roomName, "My Room");
    EXPECT_EQ(h.room, 2);
    EXPECT_FALSE(h.gravity);
    EXPECT_FALSE(h.ac);
    EXPECT_EQ(h.playtime, 0);
    EXPECT_EQ(h.temperature, 20);
    EXPECT_TRUE(h.light);
    EXPECT_TRUE(h.sign.empty());
    EXPECT_TRUE(h.icon.empty());
}

TEST(SceneSettings, CreateWritesAHeaderOnlyFileUnderASafeFreeNameAndOpensIt) {
    Form f;
    EXPECT_EQ(f.form->Create(), nullptr);  // no name: nothing happens
    EXPECT_TRUE(FileSystem::ListFiles(test::DataFolder::Saves(), ".qx").empty());
    // Occupies the name the new room would get. "Lab: A/B" loses its colon and slash and becomes
    // "Lab AB", which is taken, so the file gets " (1)" appended.
    test::WriteSave("Lab AB.qx", test::Header("Taken"));
    f.name->SetText("Lab: A/B");
    f.moreCashToggle->SetIsOn(true);
    auto loader = f.form->Create();
    ASSERT_TRUE(loader);
    EXPECT_EQ(FileSystem::FileName(loader->Path), "Lab AB (1).qx");
    auto text = save_management::SaveUtility::Load(loader->Path);
    ASSERT_TRUE(text);
    const std::string plain = save_management::SaveUtility::EncryptDecrypt(*text);
    EXPECT_EQ(plain.back(), '\n');
    // The first line break is also the last character, so the file holds a single line: the
    // header, with no content after it.
    EXPECT_EQ(plain.find('\n'), plain.size() - 1);
    save_management::DataLoader reread(loader->Path);
    reread.LoadFromPath();
    // Only the file name is cleaned; the header keeps the name as it was typed.
    EXPECT_EQ(reread.GameData->roomName, "Lab: A/B");
    EXPECT_EQ(reread.GameData->coin, 100000);
    // Nothing in the test touches gravity, so this is the form's default.
    EXPECT_TRUE(reread.GameData->gravity);
    ASSERT_TRUE(f.w.WaitForRoom());
    EXPECT_EQ(frame::Main::Instance()->Money(), 100000);
}

TEST(SceneSettings, ARoomWhoseLayoutHasNoSceneLeavesNoFileBehind) {
    Form f({"Test Layout", "Missing Layout"});
    // Moves to index 1, whose name has no registered scene. Create must notice this without
    // leaving a save that could not be opened.
    f.form->NextRoom();
    f.name->SetText("Nowhere");
    EXPECT_EQ(f.form->Create(), nullptr);
    EXPECT_TRUE(FileSystem::ListFiles(test::DataFolder::Saves(), ".qx").empty());
}

TEST(SceneSettings, TheLayoutChoiceStopsAtBothEndsAndHardcoreHidesMoreCash) {
    Form f({"Loft", "Basement", "Garage"});
    EXPECT_EQ(f.roomText->text(), "Loft");
    EXPECT_FALSE(f.left->interactable());
    EXPECT_TRUE(f.right->interactable());
    f.form->NextRoom();
    f.form->NextRoom();
    // One step more than there are layouts: the index goes 0, 1, 2 and then stays at 2.
    f.form->NextRoom();
    EXPECT_EQ(f.form->room, 2);
    EXPECT_EQ(f.roomText->text(), "Garage");
    EXPECT_TRUE(f.left->interactable());
    EXPECT_FALSE(f.right->interactable());
    f.form->PreviousRoom();
    EXPECT_EQ(f.roomText->text(), "Basement");

    f.form->SetHardcore(true);
    EXPECT_FALSE(f.moreCash->activeSelf());
    f.form->SetHardcore(false);
    EXPECT_TRUE(f.moreCash->activeSelf());
    f.moreCashToggle->gameObject().SetActive(false);
    f.form->gameObject().SetActive(false);
    // Showing the form again brings back the toggle that was hidden by hand above, so a page does
    // not keep that state from its last showing.
    f.form->gameObject().SetActive(true);
    EXPECT_TRUE(f.moreCashToggle->gameObject().activeSelf());
}
