#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::save_management {

// The header of a save: small enough for the slot list to read cheaply. A member missing from a
// file takes its value from a new record: the lamp on, everything else zero, false or empty.
struct GameData {
    std::string version;
    std::string roomName;
    std::int32_t coin = 0;
    std::int32_t room = 0;        // layout: added to the first room scene's number
    bool gravity = false;
    bool hardcore = false;
    float playtime = 0;           // seconds
    float temperature = 0;        // °C
    bool ac = false;
    bool light = true;
    std::string sign;             // non-empty: an example room that cannot be saved
    std::string icon;             // Base64 PNG, 128 × 128

    // One compact JSON object, members in this order, named like the fields.
    std::string ToJson() const;
    // Throws qx::platform::DecodeError for text that is not a JSON object or has a member of the
    // wrong type; unknown members are ignored.
    static GameData FromJson(std::string_view text);
};

}  // namespace qx::save_management
