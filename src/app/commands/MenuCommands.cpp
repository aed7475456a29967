/*
 * Drives the main menu and the change between menu and room. The commands find the form, slot or
 * pause menu in the live scene, fill it in or press it, then advance the game frame by frame until
 * the expected scene is there. Those that start from the menu go through EnsureMenu, which loads
 * it if need be and refuses while a room is open or loading. Fail must not return, since the lines
 * after it dereference what was just checked.
 */
#include "app/commands/MenuCommands.h"

#include <functional>
#include <string>

#include "app/console/Console.h"
#include "frame/Main.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "frame/PauseMenu.h"
#include "frame/SceneSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "save/DataLoader.h"
#include "save/FileMenu.h"
#include "save/SaveUtility.h"

namespace qx::app {

using namespace qx::platform;
using frame::Main;
using frame::MainMenu;
using save_management::FileMenu;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Game time a command waits for a scene at most: a load takes well under a second.
constexpr double kMaxWait = 60.0;

void Step(CommandContext& c) { c.console().host().AdvanceGame(kFrame, kFrame); }

// Runs frames until the condition holds, then one more so that what just appeared has started.
void WaitFor(CommandContext& c, const std::function<bool()>& done, const std::string& what) {
    // Game time is counted here, not wall-clock time, so the limit of 60 at 1/60 a step is about
    // 3600 frames however fast they run. The condition is tested first: if it already holds, just
    // the closing frame runs.
    for (double waited = 0; !done(); waited += kFrame) {
        if (waited >= kMaxWait || c.console().quitRequested()) c.Fail("timed out waiting for " + what);
        Step(c);
    }
    Step(c);
}

// Both instances are checked here and in InRoom, so neither test passes while both objects exist
// or neither does; a wait therefore spans the whole change of scene.
bool InMenu() { return MainMenu::Instance() && !Main::Instance(); }
bool InRoom() { return Main::Instance() && !MainMenu::Instance(); }

frame::MenuManager* SceneMenus() {
    if (MainMenu* menu = MainMenu::Instance(); menu && menu->menuManager) return menu->menuManager.get();
    if (Main* main = Main::Instance(); main && main->menuManager) return main->menuManager.get();
    return FindObjectOfType<frame::MenuManager>(true);
}

// The main menu, loaded first when the game shows nothing else; a room must be left first.
MainMenu& EnsureMenu(CommandContext& c) {
    if (InRoom()) c.Fail("a room is open: leave it first (room leave)");
    if (!MainMenu::Instance()) {
        if (!SceneRegistry::Has(0)) c.Fail("this build has no main menu");
        Engine::Current().scenes().LoadScene(0);
        WaitFor(c, InMenu, "the main menu");
    }
    // Fetched anew, because the load above may only now have created it.
    MainMenu& menu = *MainMenu::Instance();
    if (menu.loading()) c.Fail("a room is loading already");
    return menu;
}

FileMenu& Slots(CommandContext& c) {
    FileMenu* files = FindObjectOfType<FileMenu>(true);
    if (!files) c.Fail("the main menu has no save slots");
    return *files;
}

void WaitForRoom(CommandContext& c) { WaitFor(c, InRoom, "the room to start"); }

void Menu(CommandContext& c) {
    frame::MenuManager* menus = SceneMenus();
    const std::string top = menus ? menus->topName() : std::string();
    c.Print(top.empty() ? "none" : top);
}

void RoomNew(CommandContext& c) {
    if (c.count() < 1) c.Fail("missing NAME");
    const std::string name = c.Arg(0);
    int layout = 0;
    bool hardcore = false, gravity = true, moreCash = false;
    // Options are parsed before EnsureMenu, so a mistyped word fails without loading a scene. A
    // closing "layout" with no number after it fails the i + 1 test and is reported as an unknown
    // option.
    for (std::size_t i = 1; i < c.count(); ++i) {
        const std::string& word = c.Arg(i);
        if (word == "layout" && i + 1 < c.count()) layout = c.Integer(++i);
        else if (word == "hardcore") hardcore = true;
        else if (word == "no-gravity") gravity = false;
        else if (word == "more-cash") moreCash = true;
        else c.Fail("unknown option " + word + ": layout N, hardcore, no-gravity, more-cash (quote a NAME that has spaces)");
    }
    MainMenu& menu = EnsureMenu(c);
    frame::SceneSettings* form = FindObjectOfType<frame::SceneSettings>(true);
    if (!form || !form->inputName) c.Fail("the main menu has no new-room form");
    if (layout < 0 || layout >= static_cast<int>(form->roomsName.size())) c.Fail("there is no room layout " + std::to_string(layout));
    if (menu.menuManager) menu.menuManager->ShowMenu("NewRoom");
    Step(c);
    // The layout is reached by stepping the form down to 0 and then up. From room 1 to layout 2
    // that is one PreviousRoom and two NextRoom calls; the range check above keeps the second loop
    // from asking for a room past the end.
    form->inputName->SetText(name);
    while (form->room > 0) form->PreviousRoom();
    while (form->room < layout) form->NextRoom();
    if (form->gravityToggle) form->gravityToggle->SetIsOn(gravity);
    else form->SetGravity(gravity);
    if (form->hardcoreToggle) form->hardcoreToggle->SetIsOn(hardcore);
    else form->SetHardcore(hardcore);
    if (form->moreCashToggle) form->moreCashToggle->SetIsOn(moreCash);
    // Held in a local across the scene change, so that Path can still be read once the menu is
    // gone.
    std::shared_ptr<save_management::DataLoader> loader = form->Create();
    if (!loader) c.Fail("the room could not be created (room layout " + std::to_string(layout) + " has no scene?)");
    WaitForRoom(c);
    c.Print(FileSystem::FileName(loader->Path));
}

void RoomOpen(CommandContext& c) {
    if (c.count() < 1) c.Fail("missing NAME");
    const std::string name = c.Rest(0);
    MainMenu& menu = EnsureMenu(c);
    FileMenu& files = Slots(c);
    for (const auto& load : files.loads) {
        // Slots without header data are passed over. If two saves share a room name, the first in
        // the list is taken.
        if (!load->loader || !load->loader->GameData || load->loader->GameData->roomName != name) continue;
        if (!FileMenu::Openable(*load)) c.Fail(name + " was saved by a newer version of the game");
        GameObject* slot = load->graphic.get();
        Button* open = slot ? slot->GetComponent<Button>() : nullptr;
        if (!open) c.Fail("the slot of " + name + " has no button");
        if (menu.menuManager) menu.menuManager->ShowMenu("Files");
        open->Press();
        // Tells at once whether the press started a load; without this test a failed open would
        // show only after the full wait.
        if (!menu.loading()) c.Fail(name + " could not be opened");
        WaitForRoom(c);
        return;
    }
    c.Fail("no save named " + name);
}

void RoomExample(CommandContext& c) {
    if (c.count() < 1) c.Fail("missing NAME");
    const std::string name = c.Rest(0);
    MainMenu& menu = EnsureMenu(c);
    const std::string file = "Examples/" + name + save_management::SaveUtility::extension;
    if (!FileSystem::Exists(FileSystem::Join(Paths::AssetsFolder(), file))) c.Fail("no example room " + name);
    if (!menu.LoadExample(name)) c.Fail("the example room " + name + " could not be opened");
    WaitForRoom(c);
}

void RoomLeave(CommandContext& c) {
    if (!InRoom()) c.Fail("no room is open");
    // Leaves by way of the pause menu where there is one, so that its own steps for leaving run
    // too; loading scene 0 directly is the fallback.
    if (frame::PauseMenu* pause = FindObjectOfType<frame::PauseMenu>(true)) pause->MainMenu();
    else Engine::Current().scenes().LoadScene(0);
    WaitFor(c, InMenu, "the main menu");
}

void Saves(CommandContext& c) {
    // Called for its checks and its load alone: listing the saves may bring up the main menu
    // first, and fails inside a room.
    EnsureMenu(c);
    for (const auto& load : Slots(c).loads) {
        if (!load->loader || !load->loader->GameData) continue;
        const save_management::GameData& header = *load->loader->GameData;
        c.Print(header.roomName + " | " + FileSystem::FileName(load->loader->Path) + " | " + (header.hardcore ? "hardcore" : "normal"));
    }
}

}  // namespace

void RegisterMenuCommands(Console& console) {
    console.Register("menu", Menu, "menu");
    console.Register("room new", RoomNew, "room new NAME [layout N] [hardcore] [no-gravity] [more-cash]");
    console.Register("room open", RoomOpen, "room open NAME");
    console.Register("room example", RoomExample, "room example NAME");
    console.Register("room leave", RoomLeave, "room leave");
    console.Register("saves", Saves, "saves");
}

}  // namespace qx::app
