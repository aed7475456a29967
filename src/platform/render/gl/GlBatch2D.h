#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Batch2D.h"
#include "platform/render/gl/GlProgram.h"

namespace qx::platform::gl {

class GlResources;

// Batch2D on OpenGL: quads gather in one buffer and go out in one draw per texture, clip or
// matrix change. Clipping is done per pixel in quad coordinates, so it also works for canvases
// placed in the world.
class GlBatch2D final : public Batch2D {
public:
    explicit GlBatch2D(GlResources& resources);
    ~GlBatch2D() override;
    bool Init(std::string& error);

    // Starts drawing into the bound target of this size.
    void Begin(int width, int height);
    // Draws what is gathered; returns the number of draw calls since Begin.
    int End();

    int width() const override { return width_; }
    int height() const override { return height_; }
    void DrawQuad(const Vector2 corners[4], const Vector2 uv[4], const Color& color, const Texture* texture) override;
    void PushClipRect(Vector4 rect) override;
    void PopClipRect() override;
    void SetMatrix(const Matrix4& toClip, bool depthTest) override;
    void ResetMatrix() override;

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    void Flush();
    Vector4 CurrentClip() const;

    GlResources& resources_;
    GlProgram program_;
    int uMatrix_ = -1, uTexture_ = -1, uHasTexture_ = -1, uClip_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Vector4> clips_;
    const Texture* texture_ = nullptr;
    Matrix4 matrix_{1.0f};
    bool depthTest_ = false;
    bool active_ = false;
    int width_ = 1, height_ = 1;
    int draws_ = 0;
};

}  // namespace qx::platform::gl
