#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/text/FontCollection.h"
#include "platform/ui/RichText.h"

namespace qx::platform {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct GlyphLayoutSettings {
    float width = 0;          // the box's width; 0: unbounded (no wrapping, lines aligned to the widest)
    float height = 0;         // the box's height; 0: unbounded (vertical alignment does nothing)
    bool wrap = true;         // break lines that would pass the width
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    float lineSpacing = 1;    // times the font's line height
    float fontSize = 14;      // for runs of size 0, in the box's units
    Color color = Color::white();  // for runs without a colour of their own
};

// One glyph placed in the box: pen position on its baseline, x right and y down from the box's
// top-left corner.
struct LaidOutGlyph {
    StyledFace face;
    std::uint32_t glyph = 0;  // the face's glyph index; 0 is the face's missing-glyph box
    float size = 0;
    float x = 0, y = 0;
    float advance = 0;
    Color color;
    std::uint32_t cluster = 0;  // byte offset of its character in the laid-out text
};

struct GlyphLine {
    float top = 0;        // from the box's top
    float baseline = 0;
    float height = 0;     // the line's own height (before line spacing)
    float x = 0;          // left edge after alignment
    float width = 0;      // without trailing spaces
    std::size_t firstGlyph = 0, glyphCount = 0;
    std::uint32_t textStart = 0, textEnd = 0;  // byte range of the text it shows
};

struct GlyphLayout {
    std::string text;  // the runs' text joined, control characters other than line feeds as spaces
    std::vector<LaidOutGlyph> glyphs;
    std::vector<GlyphLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // every line with its spacing
    int missingGlyphs = 0;  // characters no installed font could draw
};

// Shapes styled runs with HarfBuzz (each character in the first font that has it) and breaks them
// into lines: at line feeds, and, when wrapping, after spaces and hyphens and between CJK
// characters; a word longer than the width is cut. Right-to-left scripts are shaped, but lines
// are not reordered.
GlyphLayout LayoutGlyphs(std::span<const TextRun> runs, const GlyphLayoutSettings& settings,
                      FontCollection& fonts = FontCollection::Default());
GlyphLayout LayoutGlyphs(std::string_view plainText, const GlyphLayoutSettings& settings,
                      FontCollection& fonts = FontCollection::Default());

// One run shaped on its own, without breaking: the pen starts at x = 0 on the baseline y = 0 (y
// down). For drawing lines another layout has already broken and placed. Returns the advance.
float ShapeRun(std::string_view text, float size, bool bold, bool italic, Color color, std::vector<LaidOutGlyph>& out,
               FontCollection& fonts = FontCollection::Default());

// The size the text wants: the width of its longest line unwrapped, and its height when wrapped at
// settings.width.
Vector2 MeasureGlyphs(std::span<const TextRun> runs, const GlyphLayoutSettings& settings,
                    FontCollection& fonts = FontCollection::Default());

}  // namespace qx::platform
