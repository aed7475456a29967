#pragma once

namespace qx::content {

// A lit room with furniture, two screens and a few props: something to look at in the window
// until the real room scenes exist. Registered as the scene "Test Room".
inline constexpr int kTestRoomSceneIndex = 100;
void RegisterTestRoom();

}  // namespace qx::content
