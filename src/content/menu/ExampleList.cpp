/*
 * Lists the example rooms found in the assets and makes a clickable row for each one. Names reads
 * the folder and strips the file extension; Start copies the row template once per name, labels
 * the copy and links its button to MainMenu::LoadExample. The row template must be set before
 * Start runs, while a missing rowParent falls back to this object's own transform.
 */
#include "content/menu/ExampleList.h"

#include "frame/MainMenu.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/SaveUtility.h"
#include "world/props/HiddenRoom.h"

namespace qx::content::menu {

using namespace qx::platform;

std::vector<std::string> ExampleList::Names() {
    const std::string_view ext = save_management::SaveUtility::extension;
    std::vector<std::string> names;
    for (const std::string& file : FileSystem::ListFiles(FileSystem::Join(Paths::AssetsFolder(), "Examples"), ext)) {
        // ListFiles is asked for files with this extension, so cutting ext.size() characters off
        // the end leaves the bare name.
        std::string name = file.substr(0, file.size() - ext.size());
        // The secret room is found only through its plaque in the room.
        if (name != world::HiddenRoom::kExample) names.push_back(std::move(name));
    }
    return names;
}

void ExampleList::Start() {
    Transform* parent = rowParent ? rowParent.get() : &transform();
    const std::vector<std::string> names = Names();
    for (const std::string& name : names) {
        GameObject* row = Instantiate(rowTemplate, parent);
        if (!row) return;
        if (Text* label = row->GetComponentInChildren<Text>(true)) label->SetText(name);
        if (Button* button = row->GetComponentInChildren<Button>(true)) {
            // The name is captured by value because the names vector is gone once Start returns;
            // the menu is looked up at the click.
            button->onClick.AddListener([name] {
                if (frame::MainMenu* menu = frame::MainMenu::Instance()) menu->LoadExample(name);
            });
        }
    }
    if (empty) empty->SetActive(names.empty());
}

}  // namespace qx::content::menu
