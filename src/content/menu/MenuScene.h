#pragma once

#include <string>
#include <vector>

namespace qx::platform {
class Scene;
}

namespace qx::content {

// The main menu scene (build index 0, "Menu") and the templates the menus share with the rooms.
void RegisterMenuScene();

namespace menu {

constexpr int kMenuSceneIndex = 0;
constexpr const char* kMenuSceneName = "Menu";
constexpr int kFirstRoomScene = 3;
// The pause menu, for each room's heads-up canvas: see MenuScene.cpp.
constexpr const char* kPauseTemplate = "Menus/Pause";

// The room layouts the new-room form offers: the names of the room scenes registered from the
// first room scene on, without gaps. Each name is a translation key.
std::vector<std::string> RoomLayouts();

void BuildMenuScene(platform::Scene& scene);

}  // namespace menu
}  // namespace qx::content
