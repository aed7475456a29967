#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/text/FontCollection.h"

struct hb_buffer_t;

namespace qx::platform::detail {

// The style of a byte range of the text being laid out.
struct StyleSpan {
    std::uint32_t start = 0, end = 0;
    float size = 14;
    bool bold = false, italic = false;
    Color color;
};

struct ShapedGlyph {
    StyledFace face;
    std::uint32_t glyph = 0;
    float size = 0;
    float advance = 0;
    float xOffset = 0, yOffset = 0;  // y up, as the shaper gives them
    Color color;
    std::uint32_t cluster = 0;
};

// The glyphs of one character (or of a few the font joins into one, such as a ligature): the unit
// lines are broken between.
struct ShapedCluster {
    std::uint32_t textStart = 0;
    std::uint32_t glyphBegin = 0, glyphEnd = 0;
    char32_t codePoint = 0;  // its first character
    float width = 0;
    float size = 0;
    bool space = false;      // may hang past the line's end
};

struct ShapedParagraph {
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedCluster> clusters;
};

// Shapes text[begin, end) (no line feeds) with HarfBuzz. Each piece of one style is split where the
// font must change: a character the current face lacks goes to the first face that has it.
class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    void Shape(const std::string& text, std::uint32_t begin, std::uint32_t end, const std::vector<StyleSpan>& styles,
               FontCollection& fonts, ShapedParagraph& out);

private:
    void ShapeSegment(const std::string& text, std::uint32_t begin, std::uint32_t end, std::uint32_t segStart,
                      std::uint32_t segEnd, const StyleSpan& style, const StyledFace& face, ShapedParagraph& out);

    hb_buffer_t* buffer_;
};

// A line may break before this cluster (after spaces, hyphens and zero-width spaces; between CJK
// characters, except before closing and after opening punctuation).
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace qx::platform::detail
