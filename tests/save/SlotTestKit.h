#pragma once

// Save slots under test: a data folder of the test's own, save files as the game writes them (or
// broken on purpose), and a slot list on a headless interface.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/codec/Base64.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "save/DataLoader.h"
#include "save/FileMenu.h"
#include "save/SaveUtility.h"
#include "ui/MessageBox.h"

namespace qx::test {

// Points the game at a fresh data folder for as long as it lives.
class DataFolder {
public:
    DataFolder() : previous_(platform::Paths::DataFolder()) { platform::Paths::SetDataFolder(TempFolder("data")); }
    ~DataFolder() { platform::Paths::SetDataFolder(previous_); }
    static std::string Saves() { return save_management::SaveUtility::GetFolderPath(); }

private:
    std::string previous_;
};

// A small picture as a save carries it: Base64 of a PNG file.
inline std::string PictureText(platform::Color color = platform::Color(1, 0, 0, 1), int size = 4) {
    platform::Texture2D picture(size, size, platform::TextureFormat::RGB24);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture.SetPixel(x, y, color);
    return platform::Base64::Encode(picture.EncodeToPNG());
}

inline save_management::GameData Header(const std::string& roomName, const std::string& version = VEXLOR_VERSION) {
    save_management::GameData h;
    h.version = version;
    h.roomName = roomName;
    h.coin = 2000;
    h.gravity = true;
    h.temperature = 20;
    return h;
}

// A save file written by the game itself; returns its path.
inline std::string WriteSave(const std::string& fileName, const save_management::GameData& header, const std::string& content = "") {
    save_management::DataLoader loader(DataFolder::Saves() + fileName, header);
    if (!content.empty()) loader.Content = content;
    loader.WriteToFile();
    return loader.Path;
}

// Any text, scrambled as saves are.
inline std::string WriteScrambled(const std::string& fileName, const std::string& text) {
    const std::string path = DataFolder::Saves() + fileName;
    save_management::SaveUtility::Save(path, save_management::SaveUtility::EncryptDecrypt(text));
    return path;
}

inline std::string WritePlain(const std::string& path, const std::string& bytes) {
    platform::FileSystem::WriteAtomic(path, bytes);
    return path;
}

// Sets a file's last write time to `seconds` after a fixed moment.
inline void SetWriteTime(const std::string& path, int seconds) {
    using namespace std::chrono;
    const auto base = std::filesystem::file_time_type::clock::now() - hours(24);
    std::filesystem::last_write_time(path, base + std::chrono::seconds(seconds));
}

// A slot as the list wants one: picture, room name, date, hardcore badge, details button.
inline std::unique_ptr<platform::GameObject> MakeSlot() {
    using namespace qx::platform;
    auto slot = GameObject::Make<RectTransform>("Slot");
    static_cast<RectTransform&>(slot->transform()).SetSizeDelta({600, 100});
    auto& background = slot->AddComponent<Image>();
    slot->AddComponent<Button>().SetTargetGraphic(&background);
    slot->CreateChild<RectTransform>("Picture")->AddComponent<Image>();
    slot->CreateChild<RectTransform>("Room Name")->AddComponent<Text>();
    slot->CreateChild<RectTransform>("Date")->AddComponent<Text>();
    slot->CreateChild<RectTransform>("Hardcore")->SetActive(false);
    GameObject* info = slot->CreateChild<RectTransform>("Details");
    info->AddComponent<Image>();
    info->AddComponent<Button>();
    return slot;
}

// A slot list with its placeholder and message box, started.
struct SlotList {
    UiWorld world;
    platform::Canvas& canvas = world.MakeCanvas("Menus");
    platform::GameObject* empty = nullptr;
    ui::MessageBox* box = nullptr;
    platform::Text* message = nullptr;
    save_management::FileMenu* files = nullptr;

    SlotList() {
        using namespace qx::platform;
        empty = canvas.gameObject().CreateChild<RectTransform>("Empty");
        GameObject* boxObject = canvas.gameObject().CreateChild<RectTransform>("Message Box");
        box = &boxObject->AddComponent<ui::MessageBox>();
        message = &boxObject->AddComponent<Text>();
        box->text = message;
        GameObject* list = canvas.gameObject().CreateChild<RectTransform>("Slots");
        files = &canvas.gameObject().AddComponent<save_management::FileMenu>();
        files->empty = empty;
        files->slotParent = &list->transform();
        files->slotTemplate.SetBuilder(MakeSlot);
        files->messageBox = box;
        world.Frame();
    }
    // The message shown, and the box closed for the next one.
    std::string TakeMessage() {
        if (!box->displaying) return "";
        std::string text = message->text();
        box->Ok();
        return text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& load : files->loads) names.push_back(load->loader->GameData->roomName);
        return names;
    }
};

}  // namespace qx::test
