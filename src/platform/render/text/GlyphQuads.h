#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/text/GlyphAtlas.h"
#include "platform/render/text/GlyphLayout.h"
#include "platform/ui/Rect.h"

namespace qx::platform {

// One glyph to draw: a rectangle of an atlas page, tinted by the text's colour (coverage × colour).
struct GlyphQuad {
    int page = 0;
    Rect rect;             // in the box's space, y up
    float u0 = 0, v0 = 0;  // the top-left corner of the glyph in the page (v0 is its top row)
    float u1 = 0, v1 = 0;
    Color color;
};

// The quads that draw a laid-out text inside box (the rectangle the layout's width and height
// refer to, y up), rasterising new glyphs into the atlas. pixelsPerUnit is how many screen pixels
// one unit of the box covers, so glyphs are rasterised sharp at the size they are seen.
void BuildGlyphQuads(const GlyphLayout& layout, GlyphAtlas& atlas, const Rect& box, float pixelsPerUnit,
                    std::vector<GlyphQuad>& out);

}  // namespace qx::platform
