#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace qx::platform {

// Part of one line drawn in one run's style.
struct TextSpan {
    std::uint32_t run = 0;                // index into the runs
    std::uint32_t begin = 0, end = 0;     // bytes of that run's text
    float x = 0, width = 0;               // from the line's left edge
};

struct TextLine {
    float x = 0, y = 0;          // left edge and top, in the text's local space (after Place)
    float width = 0, height = 0;
    std::uint32_t firstSpan = 0, spanCount = 0;
    bool truncated = false;      // outside the rectangle, not drawn (vertical overflow Truncate)
};

struct TextLayoutSettings {
    float size = 14;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;
    float wrapWidth = -1;  // below 0: lines only break at line feeds
};

// Lines and spans of a text, measured with TextMetrics. Rebuilding reuses its buffers.
class TextLayout {
public:
    void Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
    // Positions the lines inside `rect` by alignment; truncate marks lines that do not fit.
    void Place(const Rect& rect, TextAnchor alignment, bool truncate);

    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<TextSpan>& spans() const { return spans_; }
    float width() const { return width_; }    // the widest line
    float height() const { return height_; }  // all lines

private:
    struct Glyph {
        char32_t c;
        std::uint32_t run;
        std::uint32_t begin, end;
        float advance;
        float lineHeight;
    };
    void EmitLine(std::size_t from, std::size_t to, float baseLineHeight, float lineSpacing);

    std::vector<Glyph> glyphs_;
    std::vector<TextLine> lines_;
    std::vector<TextSpan> spans_;
    float width_ = 0, height_ = 0;
};

}  // namespace qx::platform
