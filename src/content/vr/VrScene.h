#pragma once

namespace qx::vr {
class VirtualWorld;
}

namespace qx::content {

// The virtual-reality level: a walled yard drawn in glowing edges with cover walls, a furnace and
// its fuel crates, a barrier in front of an alcove that holds the bitcoin, and the enemies'
// spawn points; the level's player with the touch and desktop controls, and its start-up screen.
// Registered as scene kVrSceneIndex "VR", with the templates "VR/Enemy", "VR/EnemyDead" and
// "VR/EnemyExplosion".
void RegisterVrScene();

// Builds the level into the scene being built and returns its controller.
vr::VirtualWorld& BuildVrScene();

inline constexpr int kVrSceneIndex = 2;
inline constexpr const char* kEnemyTemplate = "VR/Enemy";

}  // namespace qx::content
