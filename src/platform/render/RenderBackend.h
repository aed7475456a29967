#pragma once

namespace qx::platform {

class Camera;
class RenderTexture;
class RenderWorld;
class Texture2D;

// What draws the render objects. The process has one: a drawing back end installed by the window,
// or the null one, which draws nothing (headless runs). Called on the main thread only.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // True when it makes real pixels.
    virtual bool drawsPixels() const = 0;
    // Every enabled camera of the world in depth order, then the screen overlay; visibility notices.
    virtual void RenderFrame(RenderWorld& world) = 0;
    // One camera now, into its target texture or the screen (Camera::Render).
    virtual void RenderCamera(RenderWorld& world, Camera& camera) = 0;
    // Copies a rectangle of source (null: the screen) into dest at (destX, destY); false when the
    // pixels are not real ones (a placeholder). Parts outside either picture are left out.
    virtual bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height, Texture2D& dest, int destX,
                            int destY) = 0;
    // Frees the graphics memory of a render target (made again when next drawn).
    virtual void ReleaseTarget(RenderTexture& target) = 0;

    static RenderBackend& Current();
    // Installs a back end (null: the null one again). The caller keeps it alive while installed.
    static void SetCurrent(RenderBackend* backend);
};

}  // namespace qx::platform
