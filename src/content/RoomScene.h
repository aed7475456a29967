#pragma once

namespace qx::content {

struct RoomLayout;

// The room scenes: every layout of assets/rooms registered with the scene registry under its
// number and name (the first room scene is 3). Each scene holds the layout, the player with the
// camera, the room's controller and saver, the sound player, the heads-up display and the pause
// menu (the template "Menus/Pause").
void RegisterRoomScenes();

// Builds a room into the scene being built (what the registered scenes do).
void BuildRoomScene(const RoomLayout& layout);

inline constexpr int kStartRoomSceneIndex = 3;
inline constexpr const char* kPauseMenuTemplate = "Menus/Pause";

}  // namespace qx::content
