/*
 * Holds a render target's size and format and the process-wide active target, leaving graphics
 * memory to the current back end.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/RenderBackend.h"

namespace qx::platform {

namespace {
RenderTexture* g_active = nullptr;
}

// Sizes are clamped: 0 becomes 1, and 10000 becomes 8192.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)), depth_(depth), format_(format) {}

RenderTexture::~RenderTexture() {
    // Keeps the active pointer from dangling after destruction.
    if (g_active == this) g_active = nullptr;
}

void RenderTexture::Release() { RenderBackend::Current().ReleaseTarget(*this); }

RenderTexture* RenderTexture::active() { return g_active; }
void RenderTexture::SetActive(RenderTexture* target) { g_active = target; }

}  // namespace qx::platform
