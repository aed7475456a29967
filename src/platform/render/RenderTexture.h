#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace qx::platform {

enum class RenderTextureFormat { ARGB32, RGB565 };

// An off-screen target a camera draws into; materials can show it like any texture. Its memory
// on the graphics card is made when it is first drawn and freed by Release() or destruction.
class RenderTexture : public Texture {
public:
    // depth: bits of the depth buffer (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24,
                                                 RenderTextureFormat format = RenderTextureFormat::ARGB32) {
        return std::make_shared<RenderTexture>(width, height, depth, format);
    }
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Frees the graphics memory; the next drawing makes it again (with undefined contents).
    void Release();
    // Counts the frames drawn into it, so its readers can tell it changed.
    std::uint64_t renderCount() const { return renderCount_; }
    void MarkRendered() { ++renderCount_; }

    // The target Texture2D::ReadPixels reads from; none means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    std::uint64_t renderCount_ = 0;
};

}  // namespace qx::platform
