#pragma once

#include <memory>

#include "component/Display.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

// A screen whose canvas is drawn into a texture by the room's DisplayManager and shown on its
// panel. Its display camera runs only while the panel is seen. Touches on the panel (tagged
// "Monitor", with a collider) reach the interface drawn under the touched point.
class TexturedMonitor : public Display {
public:
    platform::Ref<platform::Renderer> screenRenderer;
    std::shared_ptr<platform::Material> screenMaterial;  // copied: every screen shows its own texture
    int screenWidth = 800;   // texture pixels
    int screenHeight = 480;

    void ResetCanvas() override;
    void Damage() override;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool cameraOn_ = true;
    bool hasDisplay_ = false;
};

}  // namespace qx::component
