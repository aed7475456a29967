#pragma once

#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Animator;
class Component;
class GameObject;
class Transform;
}  // namespace qx::platform
namespace qx::component {
class AirConditioner;
}
namespace qx::save_management {
class SceneObject;
}
namespace qx::ui {
class Switch;
}
namespace qx::world {
class Lamp;
}

namespace qx::content {

// One room layout as data (assets/rooms/*.json): the scene's name and number, and what the room
// holds. The shared fixture models (door, portal, lamps, switch, air conditioner, lift, windows)
// come from assets/rooms/fixtures.json; a layout places them and may change any of their fields.
//
//   "scene", "index", "nameKey" (the translation key of the layout's name in the new-room form)
//   "ambient": {"sky", "equator", "ground"}, "offAmbient" (the ambient light with the lamp off)
//   "structure": models (ModelBuilder) for floor, walls (tagged "Wall"), ceiling and the rest
//   "lights": [{"name", "type": point|directional|spot, "pos", "dir" or "rot", "color",
//               "intensity", "range", "spotAngle", "shadows": none|hard|soft, "shadowStrength"}]
//   "fixtures": [{"fixture": NAME, "pos", "rot", and fields that replace the fixture's own}]
//   "player": {"pos", "heading", "pitch"}  where the player starts
//   "preset": [{"spawn": SPAWNID, "pos", "rot"}]  the furniture of a new room
struct RoomLayout {
    std::string scene;
    int index = -1;
    std::string nameKey;
    std::string file;
    std::shared_ptr<const nlohmann::ordered_json> data;
};

// What the room's controllers are wired to, found while building a layout.
struct RoomWiring {
    platform::Ref<platform::Transform> packagePoint;
    platform::Ref<platform::Transform> portalPoint;
    platform::Ref<platform::Animator> portal;
    platform::Ref<ui::Switch> lampSwitch;
    platform::Ref<world::Lamp> lamp;
    platform::Ref<component::AirConditioner> airConditioner;
    platform::Ref<platform::GameObject> acTrigger;
    platform::Ref<platform::Component> acSwitch;
    std::vector<platform::Ref<save_management::SceneObject>> sceneObjects;
    platform::Ref<platform::GameObject> preset;
    platform::Vector3 spawnPosition{0, 1, 0};
    float spawnHeading = 0;  // degrees
    float spawnPitch = 0;
};

class RoomBuilder {
public:
    // Reads the fixtures and every layout of assets/rooms. Problems (bad JSON, a layout without a
    // scene name or number, two layouts with one number) are logged and returned, never thrown.
    static std::vector<std::string> Load();
    // The same from texts (tests): the fixtures document and any number of layouts.
    static std::vector<std::string> LoadTexts(const std::string& fixtures, const std::vector<std::string>& layouts);
    static const std::vector<RoomLayout>& Layouts();
    static const RoomLayout* Find(int sceneIndex);

    // Builds the layout's room under a new root object "Room" in the scene being built. A broken
    // piece (an unknown fixture or template, a bad field) is logged and left out: the rest of the
    // room is still built.
    static RoomWiring Build(const RoomLayout& layout, std::vector<std::string>* problems = nullptr);
};

}  // namespace qx::content
