/*
 * Holds the choices for a new room and turns them into a save that is opened at once. The buttons
 * and toggles change room, gravity and hardcore, and RefreshRoom redraws the room picker after a
 * change of room or language. Create builds a header from those fields, writes the file, then
 * hands the loader to the main menu; a failure in either step ends in null.
 */
#include "frame/SceneSettings.h"

#include "frame/Localization.h"
#include "frame/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/DataLoader.h"
#include "save/SaveUtility.h"
#include "ui/MessageBox.h"

namespace qx::frame {

using namespace qx::platform;
using save_management::DataLoader;
using save_management::GameData;
using save_management::SaveUtility;

void SceneSettings::Start() {
    RefreshRoom();
    // The fields are the source here: the toggles are set from them silently, so their handlers do
    // not run.
    if (gravityToggle) gravityToggle->SetIsOnWithoutNotify(gravity);
    if (hardcoreToggle) hardcoreToggle->SetIsOnWithoutNotify(hardcore);
    if (moreCash) moreCash->SetActive(!hardcore);
    // The room label is translated text, so it has to be looked up again when the language
    // changes.
    languageChanged_ = Localization::LanguageChanged().Subscribe([this] { RefreshRoom(); });
}

void SceneSettings::OnEnable() {
    if (moreCashToggle) moreCashToggle->gameObject().SetActive(true);
}

// The arrows are disabled at the ends of the list: with three rooms, room 0 leaves just the right
// one usable. With no rooms both are off and the label is empty.
void SceneSettings::RefreshRoom() {
    const int count = static_cast<int>(roomsName.size());
    if (leftRoomButton) leftRoomButton->SetInteractable(room > 0);
    if (rightRoomButton) rightRoomButton->SetInteractable(room < count - 1);
    if (roomText) roomText->SetText(room >= 0 && room < count ? Localization::GetText(roomsName[static_cast<std::size_t>(room)]) : "");
}

void SceneSettings::NextRoom() {
    // The size is made signed before subtracting; with an empty list the unsigned result would
    // wrap to a huge number and let the index grow.
    if (room >= static_cast<int>(roomsName.size()) - 1) return;
    ++room;
    RefreshRoom();
}

void SceneSettings::PreviousRoom() {
    if (room <= 0) return;
    --room;
    RefreshRoom();
}

void SceneSettings::SetGravity(bool value) { gravity = value; }

void SceneSettings::SetHardcore(bool value) {
    hardcore = value;
    if (moreCash) moreCash->SetActive(!value);
}

GameData SceneSettings::NewHeader(const std::string& name, int room, bool gravity, bool hardcore, bool moreCash) {
    GameData header;
    header.version = VEXLOR_VERSION;
    header.roomName = name;
    // Hardcore wins over the extra cash, so a toggle left on in the hidden group has no effect.
    header.coin = !hardcore && moreCash ? kMoreCash : kStartCash;
    header.room = room;
    header.gravity = gravity;
    header.hardcore = hardcore;
    header.ac = false;
    header.playtime = 0;
    header.temperature = 20;
    return header;
}

std::shared_ptr<DataLoader> SceneSettings::Create() {
    const std::string name = inputName ? inputName->text() : std::string();
    if (name.empty()) return nullptr;
    const bool more = moreCashToggle && moreCashToggle->isOn();
    // The file name is a cleaned form of the typed name, while the header keeps the name as typed.
    auto loader = std::make_shared<DataLoader>(SaveUtility::GetNewPath(SaveUtility::GetSafeFileName(name)),
                                               NewHeader(name, room, gravity, hardcore, more));
    try {
        loader->WriteToFile();
    } catch (const std::exception& e) {
        Log::Error(std::string("the new room could not be written: ") + e.what());
        // The message box belongs to the main menu; without one, the failure is found in the log
        // alone.
        if (MainMenu* menu = MainMenu::Instance(); menu && menu->messageBox)
            menu->messageBox->Show(Localization::GetText("Failed to save file!") + "\n" + e.what());
        return nullptr;
    }
    MainMenu* menu = MainMenu::Instance();
    if (!menu || !menu->LoadFile(loader)) {
        // Nothing was played in it: a room that cannot open leaves no file behind.
        FileSystem::Delete(loader->Path);
        return nullptr;
    }
    return loader;
}

}  // namespace qx::frame
