/*
 * Tests of the main menu and the data behind it. Some load the menu scene, tap elements by their
 * visible text through UiDriver, and then read the lines on screen or ask the MenuManager which
 * page is on top. Others need no scene and check the translation tables, the pause menu template,
 * the list of examples and the shipped example saves. Language, settings and assets folder are
 * reached through static calls and not through a scene, so tests that switch the language or the
 * folder set it back at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Content.h"
#include "content/menu/ExampleList.h"
#include "content/menu/MenuScene.h"
#include "frame/Localization.h"
#include "frame/LocalizationText.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "frame/PauseMenu.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDriver.h"
#include "save/FileMenu.h"
#include "save/GameVersion.h"
#include "save/SlotTestKit.h"

using namespace qx;
using namespace qx::platform;

namespace {

// Loads the menu scene ready for use. The data folder is declared before the world, so it is set
// up first and torn down last. The menus pointer is borrowed from MainMenu and must not be used
// after the scene is gone.
struct MenuScene {
    test::DataFolder data;
    test::UiWorld world;
    frame::MenuManager* menus = nullptr;
    MenuScene() {
        // Stored before the scene loads, because the tests find elements and compare lines by
        // their English text.
        SettingsStore::SetString("Language", "EN");
        content::RegisterMenuScene();
        world.engine().scenes().LoadSceneNow(content::menu::kMenuSceneIndex);
        world.Frame();
        menus = frame::MainMenu::Instance()->menuManager.get();
    }
    std::vector<std::string> Screen() { return UiDriver::ScreenLines(UiDriver::OverlayCanvases()); }
    // Runs a frame after the tap so that the next check sees its effect. A failed ASSERT in here
    // ends only this helper, not the calling test, so the caller's own checks may fail after it.
    void Tap(const std::string& text, int n = 1) {
        GameObject* element = UiDriver::FindClickable(UiDriver::OverlayCanvases(), text, n);
        ASSERT_NE(element, nullptr) << text;
        std::string error;
        ASSERT_TRUE(UiDriver::Tap(*element, &error)) << error;
        world.Frame();
    }
};

// Matches whole lines only: looking for "Room" does not find "New Room".
bool Shows(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The keys of every translated label below an object, hidden ones too (a label that has not
// awoken yet still shows its key).
void KeysBelow(const GameObject& root, std::set<std::string>& keys) {
    for (auto* label : root.GetComponentsInChildren<frame::LocalizationText>(true)) {
        // The id is preferred because the text of a label that has awoken may already be a
        // translation, which is no key. The set drops keys that several labels share.
        if (!label->id.empty()) keys.insert(label->id);
        else if (label->text) keys.insert(label->text->text());
    }
}

}  // namespace

TEST(MenuScene, EveryPageJoinsTheStackAndTheStackGoesBackOnePageAtATime) {
    MenuScene scene;
    std::vector<std::string> names;
    for (const auto& page : scene.menus->menus) names.push_back(page->name());
    // The whole list is compared, so a page that is added, removed or moved in the menu scene must
    // be changed here as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Files", "FileInformation", "FileOverview", "NewRoom", "Examples", "Loading",
                                               "Settings", "Language", "About", "Achievements", "Login", "Manage",
                                               "FileUploader", "Gallery"}));
    EXPECT_EQ(scene.menus->topName(), "Main");
    EXPECT_TRUE(Shows(scene.Screen(), "New Room"));
    // Going back with only the first page left keeps that page; the stack does not become empty.
    scene.menus->Back();
    EXPECT_EQ(scene.menus->topName(), "Main");

    scene.Tap("Settings");
    EXPECT_EQ(scene.menus->topName(), "Settings");
    // A covered page is not merely below the new one: its lines are gone from the screen.
    EXPECT_FALSE(Shows(scene.Screen(), "New Room"));
    scene.Tap("Change Language");
    EXPECT_EQ(scene.menus->topName(), "Language");
    EXPECT_TRUE(Shows(scene.Screen(), "English"));
    EXPECT_TRUE(Shows(scene.Screen(), "Deutsch"));
    scene.menus->ShowMenu("Language");  // already on top: nothing changes
    // Three deep: Main, Settings, Language. A second entry for Language would make it four, and
    // one Back would then not reach Settings.
    EXPECT_EQ(scene.menus->depth(), 3u);
    scene.Tap("Back");
    EXPECT_EQ(scene.menus->topName(), "Settings");
    scene.Tap("Back");
    EXPECT_EQ(scene.menus->topName(), "Main");
    EXPECT_EQ(scene.menus->depth(), 1u);
    // The online pages are part of the menus: the gallery has its button, the account its own.
    EXPECT_TRUE(Shows(scene.Screen(), "Gallery"));
    EXPECT_TRUE(Shows(scene.Screen(), "Login"));
}

TEST(MenuScene, TheLanguagePageSwitchesEveryLabel) {
    MenuScene scene;
    scene.Tap("Settings");
    scene.Tap("Change Language");
    scene.Tap("Deutsch");
    // The button is looked for by its German text right after the choice, so the open page must
    // have changed already. Settings and Main were covered during the switch and must come up in
    // German too.
    scene.Tap("Zurück");
    EXPECT_TRUE(Shows(scene.Screen(), "Bildrate"));
    scene.Tap("Zurück");
    EXPECT_TRUE(Shows(scene.Screen(), "Neuer Raum"));
    EXPECT_TRUE(Shows(scene.Screen(), "Anmelden"));  // the account button, signed out
    EXPECT_EQ(SettingsStore::GetString("Language"), "DE");
    // The language in use and the stored one are separate, so both are put back.
    frame::Localization::SetLanguage("EN");
    SettingsStore::SetString("Language", "EN");
}

TEST(MenuScene, EveryLabelOfTheMenusAndThePauseMenuHasAnEnglishAndAGermanText) {
    MenuScene scene;
    std::set<std::string> keys;
    for (GameObject* root : scene.world.engine().scenes().GetActiveScene().GetRootGameObjects()) KeysBelow(*root, keys);
    const Template* pause = Resources::Load(content::menu::kPauseTemplate);
    ASSERT_NE(pause, nullptr);
    // The pause menu is not among the scene's roots, so it is built from its template. The built
    // object lasts only for this statement, which is enough because the keys are copied as
    // strings.
    KeysBelow(*pause->Build(), keys);
    // Guards the loop below, which would pass without checking anything if no labels were found.
    EXPECT_GT(keys.size(), 50u);
    frame::Localization::ReloadTable();
    frame::Localization::SetLanguage("EN");
    // Each table is kept as a copy, since Content() gives the texts of the language set at that
    // moment and the next SetLanguage changes it.
    auto english = frame::Localization::Content();
    frame::Localization::SetLanguage("DE");
    auto german = frame::Localization::Content();
    frame::Localization::SetLanguage("EN");
    for (const std::string& key : keys) {
        EXPECT_TRUE(english.count(key)) << "no EN text for \"" << key << "\"";
        EXPECT_TRUE(german.count(key)) << "no DE text for \"" << key << "\"";
    }
}

TEST(MenuScene, ThePauseMenuTemplateIsAHiddenMenuNamedPause) {
    test::World world;
    const Template* pause = Resources::Load(content::menu::kPauseTemplate);
    // The template may be there from an earlier test in the same process or, when this test runs
    // alone, not yet. It is loaded again afterwards to cover both cases.
    if (!pause) content::RegisterMenuScene();
    pause = Resources::Load(content::menu::kPauseTemplate);
    ASSERT_NE(pause, nullptr);
    std::unique_ptr<GameObject> menu = pause->Build();
    EXPECT_EQ(menu->name(), "Pause");
    EXPECT_FALSE(menu->activeSelf());
    auto* pauseMenu = menu->GetComponent<frame::PauseMenu>();
    ASSERT_NE(pauseMenu, nullptr);
    EXPECT_TRUE(pauseMenu->volumeSlider && pauseMenu->sensitivitySlider && pauseMenu->volumeText && pauseMenu->sensitivityText);
    EXPECT_TRUE(pauseMenu->warningDialog && pauseMenu->saveButton);
    std::set<std::string> keys;
    KeysBelow(*menu, keys);
    for (const char* label : {"Resume", "Save & Exit", "Exit Without Saving", "Restart"}) EXPECT_TRUE(keys.count(label)) << label;
}

TEST(MenuScene, TheExamplesPageListsTheRoomsShippedWithTheGame) {
    const std::string previous = Paths::AssetsFolder();
    const std::string assets = test::TempFolder("assets");
    FileSystem::CreateDirectories(assets + "/Examples");
    for (const char* name : {"Workshop", "Data Centre"})
        FileSystem::WriteAtomic(assets + "/Examples/" + name + ".qx", "x");
    // The list must skip this file for its ending, drop the ending of the others and sort them:
    // Workshop is written first but expected second. Each file holds just an "x", so the names
    // cannot come from their contents.
    FileSystem::WriteAtomic(assets + "/Examples/readme.txt", "x");
    Paths::SetAssetsFolder(assets);
    EXPECT_EQ(content::menu::ExampleList::Names(), (std::vector<std::string>{"Data Centre", "Workshop"}));
    // Reached even when the comparison fails, because EXPECT does not leave the test.
    Paths::SetAssetsFolder(previous);
}

TEST(MenuScene, TheSlotListShowsTheSavesAndItsPlaceholderOnlyWithoutThem) {
    {
        // This scene has a scope of its own, so that it and its data folder are gone before the
        // second half sets up another.
        MenuScene scene;
        scene.Tap("Continue");
        EXPECT_TRUE(Shows(scene.Screen(), "No saved rooms yet. Create a new room to begin."));
    }
    test::DataFolder data;
    save_management::GameData header = test::Header("Listed Room");
    header.icon = test::PictureText();
    // The save has to exist before the menu scene loads. MenuScene makes its folder and loads the
    // scene in one go, with no place between for this, so its steps are repeated by hand below.
    test::WriteSave("Listed Room.qx", header);
    test::UiWorld world;
    content::RegisterMenuScene();
    world.engine().scenes().LoadSceneNow(content::menu::kMenuSceneIndex);
    world.Frame();
    frame::MainMenu::Instance()->menuManager->ShowMenu("Files");
    world.Frame();
    auto lines = UiDriver::ScreenLines(UiDriver::OverlayCanvases());
    EXPECT_TRUE(Shows(lines, "Listed Room"));
    EXPECT_FALSE(Shows(lines, "No saved rooms yet. Create a new room to begin."));
    GameObject* details = UiDriver::FindClickable(UiDriver::OverlayCanvases(), "Details");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(UiDriver::Tap(*details));
    world.Frame();
    EXPECT_EQ(frame::MainMenu::Instance()->menuManager->topName(), "FileInformation");
    lines = UiDriver::ScreenLines(UiDriver::OverlayCanvases());
    // The list shows the room's name from the header, while the information page shows the file
    // name with its ending.
    EXPECT_TRUE(Shows(lines, "Listed Room.qx"));
}

TEST(MenuScene, TheNewRoomFormNamesEveryRoomLayoutInEveryLanguage) {
    test::World world;
    content::RegisterContent();
    const std::vector<std::string> layouts = content::menu::RoomLayouts();
    ASSERT_FALSE(layouts.empty());
    frame::Localization::ReloadTable();
    for (const char* language : {"EN", "DE"}) {
        frame::Localization::SetLanguage(language);
        // The layout's name is itself the translation key, so a new layout needs an entry in both
        // languages.
        for (const std::string& layout : layouts)
            EXPECT_TRUE(frame::Localization::Content().count(layout)) << "no " << language << " text for the layout \"" << layout << "\"";
    }
    frame::Localization::SetLanguage("EN");
}

TEST(MenuScene, TheShippedExamplesAreSavesOfThisGameThatOpenInARoomLayout) {
    test::World world;
    content::RegisterContent();
    const std::vector<std::string> names = content::menu::ExampleList::Names();
    EXPECT_GE(names.size(), 2u);
    for (const std::string& name : names) {
        auto text = save_management::SaveUtility::GetTextFromStreamingAssets("Examples/" + name + ".qx");
        ASSERT_TRUE(text) << name;
        save_management::DataLoader loader;
        ASSERT_NO_THROW(loader.LoadFromString(*text)) << name;
        // The file name without its ending must equal the room name stored inside, so an example
        // cannot be renamed on disk alone.
        EXPECT_EQ(loader.GameData->roomName, name);
        auto version = save_management::GameVersion::Parse(loader.GameData->version);
        ASSERT_TRUE(version) << name;
        // Measured against the current game version, so raising that version can fail this test
        // although no example has changed.
        EXPECT_TRUE(save_management::FileMenu::CompareVersionIgnoringBuild(save_management::GameVersion::Current(), *version)) << name;
        // The saved room number is an offset from the first room scene: room 2 needs a scene
        // registered at kFirstRoomScene + 2.
        EXPECT_TRUE(SceneRegistry::Has(content::menu::kFirstRoomScene + loader.GameData->room)) << name;
        EXPECT_FALSE(loader.GameData->icon.empty()) << name;
        EXPECT_TRUE(loader.Content && !loader.Content->empty()) << name;
    }
}
