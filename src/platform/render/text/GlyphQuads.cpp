/*
 * Looks up each laid-out glyph in the atlas at its on-screen pixel size and turns its bitmap
 * rectangle into a quad in box units, skipping glyphs with nothing to draw.
 */
#include "platform/render/text/GlyphQuads.h"

#include <cmath>

namespace qx::platform {

void BuildGlyphQuads(const GlyphLayout& layout, GlyphAtlas& atlas, const Rect& box, float pixelsPerUnit,
                    std::vector<GlyphQuad>& out) {
    out.clear();
    // Written as a negation so that NaN also falls back to 1.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
    for (const LaidOutGlyph& g : layout.glyphs) {
        const int pixels = std::max(1, static_cast<int>(std::lround(g.size * pixelsPerUnit)));
        const AtlasGlyph& a = atlas.Get(g.face, g.glyph, pixels);
        if (a.page < 0) continue;
        // Undoes the rounding to whole pixels: size 14.3 rasterised at 14 is drawn 14.3 / 14 times
        // as large.
        const float unit = g.size / static_cast<float>(a.pixelSize);  // box units per rasterised pixel
        const float left = box.x + g.x + static_cast<float>(a.bearingX) * unit;
        // Flips y: with yMax 100, baseline 20 and a bearing of 15, the top is at 95.
        const float top = box.yMax() - (g.y - static_cast<float>(a.bearingY) * unit);
        GlyphQuad q;
        q.page = a.page;
        q.rect = Rect(left, top - static_cast<float>(a.height) * unit, static_cast<float>(a.width) * unit,
                      static_cast<float>(a.height) * unit);
        q.u0 = a.u0;
        q.v0 = a.v0;
        q.u1 = a.u1;
        q.v1 = a.v1;
        q.color = g.color;
        out.push_back(q);
    }
}

}  // namespace qx::platform
