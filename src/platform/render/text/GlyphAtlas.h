#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/text/FontCollection.h"

namespace qx::platform {

// One picture of the atlas: 8-bit coverage, rows stored from the top. A renderer uploads it as a
// one-channel texture row by row as stored, so a glyph's uv rect samples it as it is.
struct GlyphAtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width × height, row 0 first
    std::uint64_t version = 1;        // grows whenever pixels change: upload again
};

// Where a rasterised glyph lives, in pixels of its page, and how it sits on the pen position.
struct AtlasGlyph {
    int page = -1;               // -1: nothing to draw (a space)
    int x = 0, y = 0;            // top-left corner in the page
    int width = 0, height = 0;
    int bearingX = 0;            // from the pen to the bitmap's left edge, pixels
    int bearingY = 0;            // from the baseline up to the bitmap's top edge, pixels
    int pixelSize = 0;           // the size it was rasterised at
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the rect as fractions of the page (v0 is the top row)
};

// Glyphs rasterised by FreeType on first use and packed into pages of coverage pixels. When a page
// is full a new page begins; pages never move or grow, so a glyph's place stays valid until Clear().
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The glyph of this face at this pixel size, rasterised now if it is new. Faux styles are drawn
    // here: bold by thickening the outline, italic by slanting it.
    const AtlasGlyph& Get(const StyledFace& face, std::uint32_t glyphIndex, int pixelSize);

    const std::vector<GlyphAtlasPage>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Drops every glyph and page (text meshes built before must be built again).
    void Clear();
    // Grows with every Clear(), so a renderer knows its meshes are stale.
    std::uint64_t generation() const { return generation_; }

    // The process's atlas, for the renderer and the interface.
    static GlyphAtlas& Default();

private:
    struct Shelf {
        int y, height, x;
    };
    bool Place(int width, int height, int& page, int& x, int& y);

    int pageSize_;
    std::vector<GlyphAtlasPage> pages_;
    std::vector<std::vector<Shelf>> shelves_;  // per page
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::uint64_t generation_ = 1;
};

}  // namespace qx::platform
