#pragma once

#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/render/detail/UiQuad.h"

namespace qx::platform {
class Image;
class Texture;
}  // namespace qx::platform

namespace qx::platform::detail {

// Sprite pixels per canvas unit at a sprite's pixelsPerUnit of 100 (the default): one.
inline constexpr float kReferencePixelsPerUnit = 100.0f;
// A tiled image with more tiles than this is stretched instead.
inline constexpr int kMaxTiles = 4096;

// The quads that draw an image inside rect (its own space), appended to out, and the texture they
// sample: the sprite's texture, the image's own texture, or null for plain colour.
//
// Simple images stretch (or fit, with preserveAspect); sliced ones keep their sprite's border
// unstretched, shrunk in proportion where the rectangle is smaller than the borders; tiled ones
// repeat the sprite at its own size; filled ones show fillAmount of the picture from fillOrigin,
// horizontally, vertically or as a radial sweep about the centre.
const Texture* BuildImageQuads(const Image& image, const Rect& rect, std::vector<UiQuad>& out);

}  // namespace qx::platform::detail
