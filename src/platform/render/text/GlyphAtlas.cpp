/*
 * Get looks a glyph up by face, index, size and faux style, and on a miss has FreeType render it,
 * Place find room for it, and the coverage copied into a page. Pages are filled in shelves, rows
 * of glyphs of similar height laid out from left to right. The lists of pages and shelves run in
 * step, so one index serves both.
 */
#include "platform/render/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace qx::platform {
namespace {

constexpr int kPadding = 1;  // empty pixels round every glyph, so filtering never bleeds
// How much a faux bold glyph thickens, as a fraction of its size; the layout widens its advance alike.
constexpr int kEmboldenDivisor = 24;
constexpr FT_Fixed kItalicShear = 0x0366A;  // tan 12° in 16.16

// Faux bits are 0 and 1, the size takes bits 2 to 15, the glyph bits 16 to 39 and the face id the
// rest, so ids must stay below 2^24 to remain distinct.
std::uint64_t Key(const StyledFace& face, std::uint32_t glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(face.face->id()) << 40) | (static_cast<std::uint64_t>(glyph & 0xFFFFFF) << 16) |
           (static_cast<std::uint64_t>(pixelSize & 0x3FFF) << 2) | (face.fauxBold ? 1u : 0u) | (face.fauxItalic ? 2u : 0u);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 64, 4096)) {}

GlyphAtlas& GlyphAtlas::Default() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::Clear() {
    pages_.clear();
    shelves_.clear();
    glyphs_.clear();
    // References returned by Get dangle from here on, and the new generation tells holders of old
    // coordinates.
    ++generation_;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    // Checked before a page is added, since a fresh page could not hold it either. On a 1024 page
    // a glyph 1023 wide still fits, from x = 1 to the right edge.
    if (w > pageSize_ || h > pageSize_) return false;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        auto& shelves = shelves_[p];
        // Heights include the padding: a shelf 20 high takes heights from 15 to 20.
        for (Shelf& s : shelves) {
            // A shelf takes glyphs not much shorter than itself, so little height goes to waste.
            if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= pageSize_) {
                page = static_cast<int>(p);
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        }
        // Shelves are only appended downwards, so the last one marks where free height begins.
        int top = shelves.empty() ? kPadding : shelves.back().y + shelves.back().height;
        if (top + h <= pageSize_) {
            shelves.push_back({top, h, kPadding + w});
            page = static_cast<int>(p);
            x = kPadding;
            y = top;
            return true;
        }
    }
    GlyphAtlasPage fresh;
    fresh.width = fresh.height = pageSize_;
    fresh.alpha.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(fresh));
    shelves_.push_back({{kPadding, h, kPadding + w}});
    page = static_cast<int>(pages_.size() - 1);
    x = kPadding;
    y = kPadding;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const StyledFace& face, std::uint32_t glyphIndex, int pixelSize) {
    static const AtlasGlyph kNothing;
    if (!face) return kNothing;
    // Key keeps 14 bits of the size; unclamped, 0x4001 would share an entry with 1.
    pixelSize = std::clamp(pixelSize, 1, 0x3FFF);
    const std::uint64_t key = Key(face, glyphIndex, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    // Stored before rasterising, so a failed or blank glyph is cached with page -1 and not tried
    // again until Clear(). Later insertions leave the reference valid, as unordered_map does not
    // move its elements.
    AtlasGlyph& g = glyphs_[key];
    g.pixelSize = pixelSize;
    FT_Face ft = face.face->ftFace();
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(ft, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return g;
    }
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The strength is in 1/64 pixel: at 48 px, 48 * 64 / 24 = 128, or 2 pixels. Both faux
        // styles must precede FT_Render_Glyph, which turns the outline into a bitmap.
        if (face.fauxBold) FT_Outline_Embolden(&slot->outline, pixelSize * 64 / kEmboldenDivisor);
        if (face.fauxItalic) {
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    if (g.width == 0 || g.height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        g.width = g.height = 0;
        return g;
    }
    if (!Place(g.width, g.height, g.page, g.x, g.y)) {
        Log::Warning("text: a glyph of " + std::to_string(pixelSize) + " px is larger than the atlas page");
        g.page = -1;
        return g;
    }
    GlyphAtlasPage& page = pages_[static_cast<std::size_t>(g.page)];
    for (int row = 0; row < g.height; ++row) {
        // FreeType's rows may be longer than the glyph is wide, so each is found by pitch and only
        // width bytes are copied.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(&page.alpha[static_cast<std::size_t>(g.y + row) * page.width + static_cast<std::size_t>(g.x)], src,
                    static_cast<std::size_t>(g.width));
    }
    ++page.version;
    const float size = static_cast<float>(pageSize_);
    g.u0 = static_cast<float>(g.x) / size;
    g.v0 = static_cast<float>(g.y) / size;
    g.u1 = static_cast<float>(g.x + g.width) / size;
    g.v1 = static_cast<float>(g.y + g.height) / size;
    return g;
}

}  // namespace qx::platform
