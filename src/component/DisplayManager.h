#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Camera;
class Canvas;
class RenderTexture;
}  // namespace qx::platform

namespace qx::component {

// Owns the off-screen cameras and textures of the screens that show a canvas as a picture
// (textured monitors, projectors). One per room scene.
class DisplayManager : public platform::Component {
public:
    struct Display {
        platform::Ref<platform::Canvas> canvas;
        platform::Ref<platform::Camera> camera;
        std::shared_ptr<platform::RenderTexture> texture;
    };

    static DisplayManager* Instance() { return instance_; }

    // canvas → (camera, texture); a handful of entries, looked through in order.
    std::vector<Display> camDict;

    // A texture of width × height pixels (16-bit colour, 24-bit depth) that a new "Display
    // Camera" at (500, 0, 0) draws the canvas into: it draws only the "UI" layer, on opaque black,
    // and becomes the canvas's event and drawing camera.
    std::shared_ptr<platform::RenderTexture> CreateDisplay(platform::Canvas& canvas, int width, int height);
    void SetDisplayActive(platform::Canvas& canvas, bool value);
    // Forgets the canvas and destroys its camera and texture.
    void RemoveDisplay(platform::Canvas& canvas);
    const Display* Find(const platform::Canvas& canvas) const;

    void Awake() override;
    void OnDestroy() override;

    static constexpr float kCameraX = 500;

private:
    static inline DisplayManager* instance_ = nullptr;
};

}  // namespace qx::component
