#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/render/RenderBackend.h"

namespace qx::platform {

// Draws nothing and sends no visibility notices. A camera drawn on purpose (Camera::Render)
// leaves its clear colour as the target's placeholder picture, which ReadPixels returns.
class NullRenderBackend final : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void RenderFrame(RenderWorld& world) override;
    void RenderCamera(RenderWorld& world, Camera& camera) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height, Texture2D& dest, int destX,
                    int destY) override;
    void ReleaseTarget(RenderTexture& target) override;

    static constexpr Color kPlaceholder{0.5f, 0.5f, 0.5f, 1.0f};

private:
    std::unordered_map<std::uint64_t, Color> placeholders_;  // by texture id; 0 is the screen
};

}  // namespace qx::platform
