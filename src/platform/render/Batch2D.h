#pragma once

#include "platform/core/Math.h"

namespace qx::platform {

class Texture;

// Flat textured quads drawn after a camera's scene or over the screen: what the interface and
// overlays draw with. Coordinates are pixels of the current target from its bottom-left corner
// unless SetMatrix maps them elsewhere (a world-space canvas: its plane into the camera's clip
// space, with depth testing against the scene). Quads are drawn in the order given, blended by
// alpha; a null texture draws plain colour.
class Batch2D {
public:
    virtual ~Batch2D() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // corners: bottom-left, top-left, top-right, bottom-right; uv likewise.
    virtual void DrawQuad(const Vector2 corners[4], const Vector2 uv[4], const Color& color, const Texture* texture) = 0;
    // Only pixels inside (x, y, width, height) of the target are drawn until the matching pop.
    // Nested clips intersect.
    virtual void PushClipRect(Vector4 rect) = 0;
    virtual void PopClipRect() = 0;
    // Maps quad coordinates to clip space; depthTest compares with the scene's depth.
    virtual void SetMatrix(const Matrix4& toClip, bool depthTest) = 0;
    // Back to target pixels without depth testing.
    virtual void ResetMatrix() = 0;

    // x, y, width, height in quad coordinates; uvRect likewise in texture coordinates.
    void DrawRect(Vector4 rect, const Color& color, const Texture* texture = nullptr, Vector4 uvRect = {0, 0, 1, 1}) {
        const Vector2 corners[4] = {{rect.x, rect.y}, {rect.x, rect.y + rect.w}, {rect.x + rect.z, rect.y + rect.w}, {rect.x + rect.z, rect.y}};
        const Vector2 uv[4] = {{uvRect.x, uvRect.y}, {uvRect.x, uvRect.y + uvRect.w}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, {uvRect.x + uvRect.z, uvRect.y}};
        DrawQuad(corners, uv, color, texture);
    }
};

}  // namespace qx::platform
