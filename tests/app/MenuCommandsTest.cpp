/*
 * Plays through the main menu, the save slots and the pause menu by console script, against a
 * small room layout registered for the tests. Each harness opens the menu scene first; scripts
 * then create, leave and reopen rooms, while the tests read the results from the running
 * frame::Main, the SaveManager's loader and the save files. That loader is static, so the harness
 * clears it both before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/MenuCommands.h"
#include "app/commands/UiCommands.h"
#include "app/console/Console.h"
#include "app/console/CoreCommands.h"
#include "content/menu/MenuScene.h"
#include "frame/Main.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "frame/PauseMenu.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "save/SaveManager.h"
#include "save/SlotTestKit.h"
#include "world/Player.h"

using namespace qx;
using namespace qx::app;
using namespace qx::platform;

namespace {

// A room layout of the tests' own: the controller, the saver, the player and the pause menu
// under a heads-up canvas, as the game's rooms have them.
void BuildRoom(Scene&) {
    GameObject* canvas = GameObject::Create<RectTransform>("HUD Canvas");
    canvas->AddComponent<Canvas>();
    auto& menus = canvas->AddComponent<frame::MenuManager>();
    GameObject* hud = canvas->CreateChild<RectTransform>("HUD");
    GameObject* pause = Instantiate(*Resources::Load(content::menu::kPauseTemplate), &canvas->transform());
    // The HUD stands first in the list, and the tests expect it to be the menu showing when a room
    // opens.
    menus.menus = {hud, pause};
    auto& main = GameObject::Create("Room")->AddComponent<frame::Main>();
    main.menuManager = &menus;
    main.others = hud;
    GameObject::Create("Player")->AddComponent<world::Player>();
    auto& saver = GameObject::Create("Saver")->AddComponent<save_management::SaveManager>();
    // The saver shares the pause menu's own button, so the pause menu must exist before this step.
    saver.saveButton = pause->GetComponent<frame::PauseMenu>()->saveButton;
}

struct Harness : ConsoleHost {
    test::DataFolder data;
    test::UiWorld world;
    std::vector<std::string> out;
    Console console{*this};
    Harness() {
        // Scripts tap English labels such as "Exit Without Saving", so the language is fixed
        // before the menu scene is loaded.
        SettingsStore::SetString("Language", "EN");
        RegisterCoreCommands(console);
        RegisterUiCommands(console);
        RegisterMenuCommands(console);
        content::RegisterMenuScene();
        SceneRegistry::Register(content::menu::kFirstRoomScene, "Test Layout", BuildRoom);
        console.SetOutput([this](const std::string& line) { out.push_back(line); });
        // Without this, a loader left by an earlier test could carry its room into this one.
        save_management::SaveManager::Loader().reset();
        OpenMenu();
    }
    // As the game starts: in the main menu, started.
    void OpenMenu() {
        world.engine().scenes().LoadSceneNow(content::menu::kMenuSceneIndex);
        // A frame of zero seconds lets the scene's components start without moving the clock.
        world.Frame(0);
    }
    ~Harness() override { save_management::SaveManager::Loader().reset(); }
    void AdvanceGame(double seconds, double frame) override { world.Advance(seconds, frame); }
    int Run(const std::string& script) {
        // Clearing first means that out holds the lines of the latest script alone.
        out.clear();
        return console.RunScript(script, Console::Options{});
    }
};

}  // namespace

TEST(MenuCommands, NewRoomsAreMadeThroughTheFormAndOpenedAgainThroughTheSlots) {
    Harness h;
    EXPECT_EQ(h.Run("menu\nexpect Main\nsaves\nexpect-count 0"), 0) << h.out.back();
    EXPECT_EQ(h.Run("room new \"Alpha Room\"\nexpect Alpha Room.qx\nmenu\nexpect HUD"), 0) << h.out.back();
    EXPECT_EQ(frame::Main::Instance()->Money(), 2000);
    EXPECT_FALSE(frame::Main::Instance()->hardcore);
    // A second room is refused while one is open. expect-error takes up that error, so the script
    // still ends with 0.
    EXPECT_EQ(h.Run("room new Other\nexpect-error leave it first"), 0);
    EXPECT_EQ(h.Run("room leave\nmenu\nexpect Main"), 0);
    // The file name is already taken, so the new file gets the suffix (1), while the room name in
    // the listing below stays Alpha Room.
    EXPECT_EQ(h.Run("room new \"Alpha Room\" hardcore more-cash no-gravity\nexpect Alpha Room (1).qx"), 0) << h.out.back();
    EXPECT_TRUE(frame::Main::Instance()->hardcore);
    EXPECT_EQ(frame::Main::Instance()->Money(), 2000);  // hardcore never starts with more
    EXPECT_EQ(h.Run("room leave\nroom new Rich more-cash\nexpect Rich.qx"), 0);
    EXPECT_EQ(frame::Main::Instance()->Money(), 100000);
    EXPECT_EQ(h.Run("room leave\nsaves"), 0);
    EXPECT_EQ(h.out, (std::vector<std::string>{"Alpha Room | Alpha Room.qx | normal", "Alpha Room | Alpha Room (1).qx | hardcore",
                                               "Rich | Rich.qx | normal"}));
    EXPECT_EQ(h.Run("room open Rich\nmenu\nexpect HUD"), 0) << h.out.back();
    EXPECT_EQ(frame::Main::Instance()->Money(), 100000);
    EXPECT_EQ(save_management::SaveManager::Loader()->GameData->roomName, "Rich");
}

TEST(MenuCommands, WhatCannotBeDoneIsAnError) {
    Harness h;
    test::WriteSave("Future.qx", test::Header("Future", "9.0.0"));
    // The harness loaded the menu before Future.qx existed, so it is loaded again now that the
    // file is there.
    h.OpenMenu();
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"room open Nobody", "error: no save named Nobody"},
        {"room open Future", "error: Future was saved by a newer version of the game"},
        {"room new Far layout 7", "error: there is no room layout 7"},
        {"room new Odd sideways", "error: unknown option sideways"},
        {"room example Nowhere", "error: no example room Nowhere"},
        {"room leave", "error: no room is open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.Run(c.line), 2) << c.line;
        ASSERT_FALSE(h.out.empty());
        // rfind with position 0 can match only at the start, so the message may go on after the
        // reason.
        EXPECT_EQ(h.out.back().rfind(c.reason, 0), 0u) << h.out.back();
    }
    EXPECT_EQ(h.Run("menu"), 0);
    EXPECT_EQ(h.out.back(), "Main");
}

TEST(MenuCommands, LeavingThroughThePauseMenuDoesNotSave) {
    Harness h;
    ASSERT_EQ(h.Run("room new Kept"), 0);
    const std::string path = save_management::SaveManager::Loader()->Path;
    // The balance drops from 2000 to 1 in the running room. The file read back below must still
    // say 2000, which shows that leaving this way wrote no new balance.
    frame::Main::Instance()->SetMoney(1, true);
    // The short advance gives the game frames in which to see Escape and show the pause menu.
    // Leaving asks for a Yes, and the full second after it leaves time for the change back to the
    // main menu.
    ASSERT_EQ(h.Run("key Escape\nadvance 0.1\nmenu\nexpect Pause\ntap \"Exit Without Saving\"\ntap Yes\nadvance 1\nmenu\nexpect Main"), 0)
        << h.out.back();
    save_management::DataLoader reread(path);
    reread.LoadFromPath();
    EXPECT_EQ(reread.GameData->coin, 2000);
}
