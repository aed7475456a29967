#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace qx::platform::gl {

// The drawing back end on OpenGL 3.3 core. Needs the window's (or an off-screen) context to be
// current on the main thread for as long as it lives. The game's frame is drawn into a picture of
// Screen::width() × Screen::height(), which Present() stretches over the window.
class GlRenderer final : public RenderBackend {
public:
    // Null, with the reason in error, when the context is too old or a program does not build.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    bool drawsPixels() const override { return true; }
    void RenderFrame(RenderWorld& world) override;
    void RenderCamera(RenderWorld& world, Camera& camera) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height, Texture2D& dest, int destX,
                    int destY) override;
    void ReleaseTarget(RenderTexture& target) override;

    // Copies the frame's picture onto the window's framebuffer of this size.
    void Present(int drawableWidth, int drawableHeight);

    struct Impl;

private:
    GlRenderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::platform::gl
