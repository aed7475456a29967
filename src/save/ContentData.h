#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace qx::save_management {

// Where the player stands and looks.
struct PlayerData {
    float x = 0, y = 0, z = 0;
    float ry = 0;  // heading, degrees in [0, 360)
    float rx = 0;  // pitch, degrees in (-180, 180]; positive looks down

    static float NormalizeHeading(float degrees);
    static float NormalizePitch(float degrees);
};

// One world item: its template, id, pose and what its components wrote.
struct ItemData {
    std::string spawnId;
    std::int32_t id = 0;
    platform::Vector3 pos{0, 0, 0};
    platform::Quaternion rot{1, 0, 0, 0};
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
};

// The room's content: the player, the items in the order the saver found them, and the keys of
// the room's fixed objects.
struct ContentData {
    PlayerData playerData;
    std::vector<ItemData> itemData;
    nlohmann::ordered_json scene = nlohmann::ordered_json::object();

    nlohmann::ordered_json ToValue() const;
    std::string ToJson() const;
    // Throws qx::platform::DecodeError on text that is not a content document.
    static ContentData FromJson(std::string_view text);
    static ContentData FromValue(const nlohmann::ordered_json& value);
};

}  // namespace qx::save_management
