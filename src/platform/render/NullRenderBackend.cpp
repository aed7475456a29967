/*
 * Provides the backend used when none has been set, and draws nothing. RenderCamera remembers one
 * colour for each target, with key 0 for a camera without a target texture, and ReadPixels fills
 * the destination with that colour.
 */
#include "platform/render/NullRenderBackend.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace qx::platform {

namespace {
RenderBackend* g_current = nullptr;
}

RenderBackend& RenderBackend::Current() {
    static NullRenderBackend none;
    return g_current ? *g_current : none;
}

// The pointer is not owned, so the backend must stay alive while it is set; null brings back the
// fallback.
void RenderBackend::SetCurrent(RenderBackend* backend) { g_current = backend; }

void NullRenderBackend::RenderFrame(RenderWorld&) {}

void NullRenderBackend::RenderCamera(RenderWorld&, Camera& camera) {
    const std::uint64_t key = camera.targetTexture ? camera.targetTexture->textureId() : 0;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        Color c = camera.backgroundColor;
        c.a = 1.0f;
        placeholders_[key] = c;
    } else {
        placeholders_[key] = kPlaceholder;
    }
    if (camera.targetTexture) camera.targetTexture->MarkRendered();
}

bool NullRenderBackend::ReadPixels(const RenderTexture* source, int x, int y, int width, int height, Texture2D& dest,
                                   int destX, int destY) {
    auto it = placeholders_.find(source ? source->textureId() : 0);
    const Color c = it != placeholders_.end() ? it->second : kPlaceholder;
    // Clips the rectangle to the destination: destX = -2 with width 5 writes columns 0 to 2. The
    // source position does not matter, as a target has a single colour.
    const int x1 = std::min(destX + width, dest.width()), y1 = std::min(destY + height, dest.height());
    (void)x;
    (void)y;
    for (int py = std::max(destY, 0); py < y1; ++py)
        for (int px = std::max(destX, 0); px < x1; ++px) dest.SetPixel(px, py, c);
    return false;  // a placeholder, not pixels that were drawn
}

void NullRenderBackend::ReleaseTarget(RenderTexture& target) { placeholders_.erase(target.textureId()); }

}  // namespace qx::platform
