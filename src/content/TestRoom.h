#pragma once

namespace qx::content {

// A lit room with furniture, two screens filmed by cameras and a few props: the render
// benchmark's fixed scene, registered by it as the scene "Test Room" (the game's rooms are the
// layouts of assets/rooms).
inline constexpr int kTestRoomSceneIndex = 100;
void RegisterTestRoom();

}  // namespace qx::content
