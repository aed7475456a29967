#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/text/GlyphLayout.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace qx::platform {
class GlyphAtlas;
}  // namespace qx::platform

namespace qx::platform::detail {

// A glyph of a label ready to draw: a rectangle of an atlas page in the label's own space (y up).
struct PlacedGlyph {
    int page = 0;
    Rect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the glyph's top row
    std::uint32_t run = 0;                 // whose colour it takes
};

// The drawn glyphs of every label, kept from frame to frame. A label is shaped again only when
// its text, settings, rectangle or the text measure change, and its glyphs are looked up in the
// atlas again only when the scale it is seen at changes, so an unchanged interface costs no
// shaping and no allocation.
//
// Glyphs follow the toolkit's layout (TextLayout): each span of a line is shaped on its own and
// starts where the layout put it, so what the layout measured (headless or with the real fonts)
// is where the text is drawn; with the real measure installed the two agree to the pixel.
class TextGlyphs {
public:
    // The label's glyphs rasterised for pixelsPerUnit screen pixels per unit of its own space.
    const std::vector<PlacedGlyph>& Get(const Text& text, float pixelsPerUnit, GlyphAtlas& atlas, FontCollection& fonts);
    // Forgets labels that were destroyed or not drawn for a while; call once a frame.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }

private:
    struct Shaped {
        StyledFace face;
        std::uint32_t glyph = 0;
        float size = 0;
        float x = 0, baseline = 0;  // pen position in the label's space, y up
        std::uint32_t run = 0;
    };
    // What the shaped glyphs were made from (colours are applied when drawing).
    struct Source {
        std::string text;
        int fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
        float lineSpacing = 1;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        Rect rect;
        std::uint32_t generation = 0;  // of the text measure
    };
    struct Entry {
        Ref<Text> text;
        Source source;
        bool shapedOnce = false;
        std::uint64_t atlasGeneration = 0;
        float pixelsPerUnit = 0;
        std::uint64_t lastUsed = 0;
        std::vector<Shaped> shaped;
        std::vector<PlacedGlyph> placed;
    };
    // Brings `to` up to date with the label; true when anything differed.
    static bool Refresh(const Text& text, Source& to);
    void Shape(const Text& text, Entry& entry, FontCollection& fonts);
    void Place(Entry& entry, float pixelsPerUnit, GlyphAtlas& atlas);

    std::unordered_map<const Text*, Entry> entries_;
    std::vector<LaidOutGlyph> scratch_;
    std::uint64_t frame_ = 0;
};

// Pixel sizes glyphs are rasterised at, at most (larger text is drawn scaled up).
inline constexpr int kMaxGlyphPixels = 256;

}  // namespace qx::platform::detail
