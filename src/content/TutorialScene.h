#pragma once

namespace qx::content {

// The tutorial room (scene 1, "Tutorial"): the first room layout with its furniture, a case and a
// board ready to be assembled, the parts beside them, and the guide panel over the view.
void RegisterTutorialScene();

inline constexpr int kTutorialSceneIndex = 1;
inline constexpr const char* kTutorialSceneName = "Tutorial";

}  // namespace qx::content
