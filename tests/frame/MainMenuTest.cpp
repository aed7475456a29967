/*
 * Drives the main menu the way a player would: opening saves and examples, answering the tutorial
 * prompt, watching the title and starting with stored settings. A load that is accepted goes
 * through the loading screen and ends with the room controller replacing the menu, while a refused
 * one leaves a message box over the menu. Screen size, frame rate, volume and the assets folder
 * are global, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "frame/MenuTestKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Screen.h"
#include "platform/storage/Paths.h"
#include "frame/ResolutionSetting.h"

using namespace qx;
using namespace qx::platform;
using frame::MainMenu;

namespace {

// Writes a real save to a new path and returns its loader. The layout number goes into the header,
// so a test can ask for a room that does not exist.
std::shared_ptr<save_management::DataLoader> RoomFile(int room = 0) {
    save_management::GameData header = test::Header("Menu Room");
    header.room = room;
    auto loader = std::make_shared<save_management::DataLoader>(save_management::SaveUtility::GetNewPath("Menu Room"), header);
    loader->WriteToFile();
    return loader;
}

}  // namespace

TEST(MainMenu, TheLoadingScreenShowsTheFullBarForHalfASecondBeforeTheRoomOpens) {
    test::MenuWorld w;
    test::TestMenuParts& menu = w.LoadMenu();
    ASSERT_TRUE(menu.menu->LoadFile(RoomFile()));
    EXPECT_EQ(menu.menus->topName(), "Loading");
    EXPECT_EQ(menu.loading->text(), "Loading...\n[0%]");
    EXPECT_FALSE(menu.menu->LoadFile(RoomFile()));  // one load at a time
    // Two frames take the bar from 0 to 100 percent. The half second of waiting starts after that,
    // so 0.45 seconds is still too early and another 0.1 is enough.
    w.world.Frame();
    w.world.Frame();
    EXPECT_EQ(menu.loading->text(), "Loading...\n[100%]");
    w.world.Advance(0.45);
    EXPECT_EQ(frame::Main::Instance(), nullptr);
    EXPECT_EQ(menu.loading->text(), "Loading...\n[100%]");
    w.world.Advance(0.1);
    EXPECT_NE(frame::Main::Instance(), nullptr);
    EXPECT_EQ(MainMenu::Instance(), nullptr);
    EXPECT_EQ(save_management::SaveManager::Loader()->GameData->roomName, "Menu Room");
}

TEST(MainMenu, ASaveWhoseLayoutIsNoRoomSceneIsRefusedWithAMessage) {
    test::MenuWorld w;
    test::TestMenuParts& menu = w.LoadMenu();
    // -3 would be the menu itself and 1 the layout after the last one.
    for (int room : {-3, -1, 1, 2000000000}) {
        EXPECT_FALSE(menu.menu->LoadFile(RoomFile(room))) << room;
        EXPECT_EQ(menu.message->text(), "The room layout of this save is missing.");
        // The box has to be closed before the next round, which expects to start from the "Main"
        // menu again.
        menu.box->Ok();
        EXPECT_EQ(menu.menus->topName(), "Main");
    }
    // A refused save must not stay behind as the current one.
    EXPECT_FALSE(save_management::SaveManager::Loader());
    EXPECT_FALSE(menu.menu->LoadFile(nullptr));
}

TEST(MainMenu, ExamplesOpenWithoutAPathAndAMissingOneSaysSo) {
    test::MenuWorld w;
    const std::string previous = Paths::AssetsFolder();
    const std::string assets = test::TempFolder("assets");
    FileSystem::CreateDirectories(assets + "/Examples");
    // A readable example is a header in JSON ended by a line feed, passed through EncryptDecrypt.
    // "Broken" has no line feed, so no header can be taken from it.
    save_management::SaveUtility::Save(assets + "/Examples/Demo.qx",
                                       save_management::SaveUtility::EncryptDecrypt(test::Header("Demo Room").ToJson() + "\n"));
    FileSystem::WriteAtomic(assets + "/Examples/Broken.qx", "no line feed");
    Paths::SetAssetsFolder(assets);
    test::TestMenuParts& menu = w.LoadMenu();
    EXPECT_FALSE(menu.menu->LoadExample("Nowhere"));
    EXPECT_EQ(menu.message->text(), "This example room could not be found.");
    menu.box->Ok();
    EXPECT_FALSE(menu.menu->LoadExample("Broken"));
    EXPECT_EQ(menu.message->text(), "This example room could not be read.");
    ASSERT_TRUE(menu.menu->LoadExample("Demo"));
    // The folder is put back before the room has opened, so LoadExample must have read what it
    // needs by the time it returns.
    Paths::SetAssetsFolder(previous);
    ASSERT_TRUE(w.WaitForRoom());
    // An example has no path of its own, so there is no file that the room could be written back
    // to.
    EXPECT_TRUE(save_management::SaveManager::Loader()->Path.empty());
    EXPECT_TRUE(frame::Main::Instance()->example);
}

TEST(MainMenu, TheTutorialPromptShowsUntilThisVersionOfTheTutorialWasOpened) {
    struct Case {
        int stored;  // -1: nothing stored
        bool shown;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {2, false}};
    // The prompt shows while the stored number is below the menu's tutorialVersion of 1. A stored
    // 0 still shows it, 1 hides it, and so does 2, a number from a later version.
    for (const Case& c : cases) {
        test::MenuWorld w;
        if (c.stored >= 0) SettingsStore::SetInt("TutorialVersion", c.stored);
        test::TestMenuParts& menu = w.LoadMenu();
        ASSERT_EQ(menu.menu->tutorialVersion, 1);
        EXPECT_EQ(menu.guide->activeSelf(), c.shown) << c.stored;
    }
    test::MenuWorld w;
    test::TestMenuParts& menu = w.LoadMenu();
    menu.menu->Tutorial();  // this build has no tutorial scene: it says so, and the prompt is answered
    EXPECT_EQ(SettingsStore::GetInt("TutorialVersion"), 1);
    EXPECT_EQ(menu.message->text(), "The tutorial is not part of this build.");
}

TEST(MainMenu, TheTitleColoursItsFirstWordAndBlinksItsCursorEveryHalfSecond) {
    // The colour ends at the first space. A title of one word is coloured whole, and the cursor is
    // added after the closing tag, outside the colour.
    EXPECT_EQ(MainMenu::TitleText("Vexlor Lab", true), "<color=orange>Vexlor</color> Lab_");
    EXPECT_EQ(MainMenu::TitleText("Vexlor", false), "<color=orange>Vexlor</color>");
    test::MenuWorld w;
    test::TestMenuParts& menu = w.LoadMenu();
    EXPECT_EQ(menu.title->text(), "<color=orange>Vexlor</color> Lab");
    // The cursor starts hidden. It appears in the first step, at 0.51 seconds, and is gone again
    // after the second, at 1.01.
    w.world.Advance(0.51);
    EXPECT_EQ(menu.title->text(), "<color=orange>Vexlor</color> Lab_");
    w.world.Advance(0.5);
    EXPECT_EQ(menu.title->text(), "<color=orange>Vexlor</color> Lab");
}

TEST(MainMenu, StartingRestoresTheFrameRateResolutionAndVolume) {
    test::MenuWorld w;
    frame::ResolutionSetting::ResetForTesting();
    // The full size is read before the menu loads, because loading applies the stored scale of 0.5
    // and halves both sides.
    const int width = Screen::width(), height = Screen::height();
    SettingsStore::SetInt("TargetFps", 120);  // from a faster screen: still the cap
    SettingsStore::SetFloat("TargetResolution", 0.5f);
    SettingsStore::SetFloat("Volume", 0.25f);
    w.LoadMenu();
    EXPECT_EQ(Screen::targetFrameRate(), 120);
    EXPECT_EQ(Screen::width(), width / 2);
    EXPECT_EQ(Screen::height(), height / 2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    // Scales are relative to the original size, not the current one. Setting 1 therefore gives the
    // full width back instead of keeping the half.
    frame::ResolutionSetting::Set(1);
    EXPECT_EQ(Screen::width(), width);
    Screen::SetTargetFrameRate(60);
    AudioListener::SetVolume(1);
}
