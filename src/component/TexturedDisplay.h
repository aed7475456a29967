#pragma once

#include <memory>

#include "component/Display.h"

namespace qx::platform {
class RenderTexture;
}

namespace qx::component {

// A screen whose canvas the room's DisplayManager draws into a texture (a textured monitor's
// panel, a projector's light) instead of showing it in the world.
class TexturedDisplay : public Display {
public:
    int screenWidth = 800;  // texture pixels
    int screenHeight = 480;

    void ResetCanvas() override;
    void OnDestroy() override;

protected:
    // Hands the canvas to the DisplayManager; the texture it draws into, or null (logged) when the
    // scene has no manager or the screen no canvas.
    std::shared_ptr<platform::RenderTexture> TakeCanvas();
    bool hasDisplay_ = false;
};

}  // namespace qx::component
