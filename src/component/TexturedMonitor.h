#pragma once

#include <memory>

#include "component/TexturedDisplay.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

// A screen whose canvas is drawn into a texture by the room's DisplayManager and shown on its
// panel. Its display camera runs only while the panel is seen. Touches on the panel (tagged
// "Monitor", with a collider) reach the interface drawn under the touched point.
class TexturedMonitor : public TexturedDisplay {
public:
    platform::Ref<platform::Renderer> screenRenderer;
    std::shared_ptr<platform::Material> screenMaterial;  // copied: every screen shows its own texture
    void Damage() override;

    void Start() override;
    void LateUpdate() override;

private:
    bool cameraOn_ = true;
};

}  // namespace qx::component
