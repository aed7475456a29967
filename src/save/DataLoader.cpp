#include "save/DataLoader.h"

#include <stdexcept>

#include "platform/codec/DecodeError.h"
#include "platform/storage/FileSystem.h"
#include "save/SaveUtility.h"

namespace qx::save_management {

void DataLoader::LoadFromPath() {
    if (Path.empty() || !platform::FileSystem::Exists(Path)) return;
    auto text = SaveUtility::Load(Path);
    if (!text) throw platform::DecodeError("cannot read " + platform::FileSystem::FileName(Path));
    LoadFromString(*text);
}

void DataLoader::LoadFromString(std::string_view data) {
    std::string text = SaveUtility::EncryptDecrypt(data);
    std::size_t lf = text.find('\n');
    if (lf == std::string::npos) throw platform::DecodeError("the save has no line feed between header and content");
    save_management::GameData header = save_management::GameData::FromJson(std::string_view(text).substr(0, lf));
    Content = text.substr(lf + 1);
    GameData = std::move(header);
}

std::string DataLoader::ToText() const {
    if (!GameData) throw std::runtime_error("the save has no header");
    std::string text = GameData->ToJson();
    text += '\n';
    if (Content) text += *Content;
    return text;
}

void DataLoader::WriteToFile() const {
    if (Path.empty()) throw std::runtime_error("this room has no file");
    SaveUtility::Save(Path, SaveUtility::EncryptDecrypt(ToText()));
}

}  // namespace qx::save_management
