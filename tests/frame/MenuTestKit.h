#pragma once

// The main menu and a room under test, without the game's content: a room scene of its own
// (build index 93) that holds the controller, the saver, the player and a pause menu, and a main
// menu scene (build index 0) that can be left to and loaded from.

#include <memory>
#include <string>

#include "frame/Localization.h"
#include "frame/Main.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "frame/PauseMenu.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include "save/SlotTestKit.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"
#include "world/Player.h"

namespace qx::test {

constexpr int kTestRoomScene = 93;

// The parts of the last built test room, found again after it loads.
struct TestRoomParts {
    frame::PauseMenu* pause = nullptr;
    ui::ConfirmationDialog* dialog = nullptr;
};
inline TestRoomParts& LastRoom() {
    static TestRoomParts parts;
    return parts;
}

inline void BuildTestRoom(platform::Scene&) {
    using namespace qx::platform;
    GameObject* room = GameObject::Create("Room");
    auto& main = room->AddComponent<frame::Main>();
    GameObject::Create("Player")->AddComponent<world::Player>();
    GameObject* canvas = GameObject::Create<RectTransform>("HUD Canvas");
    auto& menus = canvas->AddComponent<frame::MenuManager>();
    GameObject* hud = canvas->CreateChild<RectTransform>("HUD");
    GameObject* pausePage = canvas->CreateChild<RectTransform>("Pause");
    menus.menus = {hud, pausePage};
    main.menuManager = &menus;
    auto& pause = pausePage->AddComponent<frame::PauseMenu>();
    auto slider = [&](const std::string& name, float min, float max) {
        auto& s = pausePage->CreateChild<RectTransform>(name)->AddComponent<Slider>();
        s.SetMinValue(min);
        s.SetMaxValue(max);
        return &s;
    };
    pause.volumeSlider = slider("Volume", 0, 1);
    pause.sensitivitySlider = slider("Sensitivity", 0.1f, 5);
    pause.volumeText = &pausePage->CreateChild<RectTransform>("Volume Text")->AddComponent<Text>();
    pause.sensitivityText = &pausePage->CreateChild<RectTransform>("Sensitivity Text")->AddComponent<Text>();
    pause.saveButton = pausePage->CreateChild<RectTransform>("Save Button");
    pause.warningDialog = &pausePage->CreateChild<RectTransform>("Dialog")->AddComponent<ui::ConfirmationDialog>();
    pausePage->SetActive(false);
    auto& saver = GameObject::Create("Saver")->AddComponent<save_management::SaveManager>();
    saver.saveButton = pause.saveButton;
    LastRoom() = {&pause, pause.warningDialog.get()};
}

// The main menu: pages "Main" and "Loading", the controller, a message box.
struct TestMenuParts {
    frame::MainMenu* menu = nullptr;
    frame::MenuManager* menus = nullptr;
    platform::Text* loading = nullptr;
    platform::Text* title = nullptr;
    platform::GameObject* guide = nullptr;
    ui::MessageBox* box = nullptr;
    platform::Text* message = nullptr;
};
inline TestMenuParts& LastMenu() {
    static TestMenuParts parts;
    return parts;
}

inline void BuildTestMenu(platform::Scene&) {
    using namespace qx::platform;
    GameObject* canvas = GameObject::Create<RectTransform>("Menus");
    canvas->AddComponent<Canvas>();
    auto& menus = canvas->AddComponent<frame::MenuManager>();
    GameObject* mainPage = canvas->CreateChild<RectTransform>("Main");
    GameObject* loadingPage = canvas->CreateChild<RectTransform>("Loading");
    loadingPage->SetActive(false);
    menus.menus = {mainPage, loadingPage};
    TestMenuParts parts;
    parts.menus = &menus;
    parts.title = &mainPage->CreateChild<RectTransform>("Title")->AddComponent<Text>();
    parts.guide = mainPage->CreateChild<RectTransform>("Tutorial Prompt");
    parts.loading = &loadingPage->CreateChild<RectTransform>("Text")->AddComponent<Text>();
    GameObject* boxObject = canvas->CreateChild<RectTransform>("Message Box");
    parts.box = &boxObject->AddComponent<ui::MessageBox>();
    parts.message = &boxObject->AddComponent<Text>();
    parts.box->text = parts.message;
    auto& menu = canvas->AddComponent<frame::MainMenu>();
    menu.menuManager = &menus;
    menu.title = parts.title;
    menu.loadingText = parts.loading;
    menu.guideToTutorial = parts.guide;
    menu.messageBox = parts.box;
    menu.startRoomSceneIndex = kTestRoomScene;
    menu.gameName = "Vexlor Lab";
    parts.menu = &menu;
    LastMenu() = parts;
}

// A world with both scenes registered, the game in English, a data folder of its own and no
// room open; the menu loaded when asked.
struct MenuWorld {
    DataFolder data;
    UiWorld world;
    MenuWorld() {
        platform::SceneRegistry::Register(0, "Test Menu", BuildTestMenu);
        platform::SceneRegistry::Register(kTestRoomScene, "Test Layout", BuildTestRoom);
        platform::SettingsStore::DeleteAll();
        platform::SettingsStore::SetString("Language", "EN");
        frame::Localization::SetLanguage("EN");
        save_management::SaveManager::Loader().reset();
    }
    ~MenuWorld() { save_management::SaveManager::Loader().reset(); }
    TestMenuParts& LoadMenu() {
        world.engine().scenes().LoadSceneNow(0);
        world.Frame();
        return LastMenu();
    }
    // Runs frames until the room has started (false after `limit` seconds).
    bool WaitForRoom(double limit = 5) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            world.Frame();
            if (frame::Main::Instance() && !frame::MainMenu::Instance()) {
                world.Frame();
                return true;
            }
        }
        return false;
    }
    bool WaitForMenu(double limit = 5) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            world.Frame();
            if (frame::MainMenu::Instance() && !frame::Main::Instance()) {
                world.Frame();
                return true;
            }
        }
        return false;
    }
};

}  // namespace qx::test
