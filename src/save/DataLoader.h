#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "save/GameData.h"

namespace qx::save_management {

// One opened save: its header, its content text and where it lives (no path for example rooms).
// File layout: header JSON, a line feed, content JSON (empty for a new room), all scrambled.
class DataLoader {
public:
    DataLoader() = default;
    explicit DataLoader(std::string path) : Path(std::move(path)) {}
    DataLoader(std::string path, save_management::GameData gameData) : GameData(std::move(gameData)), Path(std::move(path)) {}

    // Reads the file when Path names one that exists; otherwise nothing changes. Throws as
    // LoadFromString does.
    void LoadFromPath();
    // Unscrambles and splits at the first line feed. Throws qx::platform::DecodeError for a text
    // without a line feed or a header that does not read.
    void LoadFromString(std::string_view data);
    // Writes header, line feed and content, scrambled, replacing the file; throws when it cannot.
    void WriteToFile() const;
    // The unscrambled file text this loader would write.
    std::string ToText() const;

    std::optional<save_management::GameData> GameData;
    std::optional<std::string> Content;
    std::string Path;
};

}  // namespace qx::save_management
