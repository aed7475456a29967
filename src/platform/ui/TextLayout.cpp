/*
 * Breaks styled runs into lines and positions them in a rectangle. Build decodes the runs into one
 * flat glyph list, picks the line breaks and hands each range to EmitLine, which groups the glyphs
 * into spans and adds up the sizes. Place then uses those sizes to align the lines, so it must
 * follow Build, but it can be repeated for another rectangle without measuring again.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace qx::platform {

void TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    const ITextMeasurer& m = TextMetrics::measurer();
    glyphs_.clear();
    lines_.clear();
    spans_.clear();
    width_ = height_ = 0;
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        // A run without a size of its own takes the label's size.
        const float size = run.size > 0 ? run.size : settings.size;
        const bool bold = run.bold || settings.bold, italic = run.italic || settings.italic;
        const float lineHeight = m.LineHeight(size);
        for (std::size_t i = 0; i < run.text.size();) {
            std::size_t begin = i;
            // Next moves i past the character it decodes, which is what advances this loop. begin
            // and i then bound its bytes within the run.
            char32_t c = utf8::Next(run.text, i);
            float advance = c == '\n' ? 0 : m.Advance(c, size, bold, italic);
            glyphs_.push_back({c, r, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(i), advance, lineHeight});
        }
    }
    // Empty text leaves no lines and zero height, unlike a lone newline, which gives two empty
    // lines.
    if (glyphs_.empty()) return;
    const float baseLineHeight = m.LineHeight(settings.size);
    const bool wrap = settings.wrapWidth >= 0;
    std::size_t lineStart = 0, lastBreak = 0;
    float width = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& g = glyphs_[i];
        if (g.c == '\n') {
            EmitLine(lineStart, i, baseLineHeight, settings.lineSpacing);
            lineStart = lastBreak = i + 1;
            width = 0;
            continue;
        }
        // With i > lineStart each line takes at least one glyph, however narrow the width. Spaces
        // do not cause a break and may hang over the edge. The small tolerance keeps rounding from
        // wrapping a line that fits exactly.
        if (wrap && i > lineStart && g.c != ' ' && width + g.advance > settings.wrapWidth + 0.001f) {
            // Break after the last space of the line, or inside a word too long for a line of its own.
            std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            EmitLine(lineStart, breakAt, baseLineHeight, settings.lineSpacing);
            lineStart = lastBreak = breakAt;
            width = 0;
            // The glyphs after the break move to the new line. With advances of 10 and a width of
            // 50, "aaa bbb" overflows at the second b, breaks before the first, and restarts with
            // a width of 10.
            for (std::size_t k = lineStart; k < i; ++k) width += glyphs_[k].advance;
        }
        width += g.advance;
        if (g.c == ' ') lastBreak = i + 1;
    }
    // Runs even when nothing is left, so text ending in a newline gets a last empty line.
    EmitLine(lineStart, glyphs_.size(), baseLineHeight, settings.lineSpacing);
}

void TextLayout::EmitLine(std::size_t from, std::size_t to, float baseLineHeight, float lineSpacing) {
    TextLine line;
    line.firstSpan = static_cast<std::uint32_t>(spans_.size());
    float lineHeight = 0;
    float x = 0;
    // Trailing spaces of a wrapped line take no room.
    std::size_t visibleEnd = to;
    while (visibleEnd > from && glyphs_[visibleEnd - 1].c == ' ') --visibleEnd;
    for (std::size_t k = from; k < to; ++k) {
        const Glyph& g = glyphs_[k];
        lineHeight = std::max(lineHeight, g.lineHeight);
        // A span covers contiguous bytes of one run, so a new one starts with each line, at each
        // change of run and at a gap.
        if (spans_.size() == line.firstSpan || spans_.back().run != g.run || spans_.back().end != g.begin) {
            spans_.push_back({g.run, g.begin, g.end, x, 0});
        }
        TextSpan& span = spans_.back();
        span.end = g.end;
        // Trailing spaces stay in the span's byte range but add no width, so they do not shift
        // centred or right-aligned text.
        if (k < visibleEnd) span.width += g.advance;
        x += g.advance;
        if (k < visibleEnd) line.width = x;
    }
    line.spanCount = static_cast<std::uint32_t>(spans_.size()) - line.firstSpan;
    // A line without glyphs takes the label's own line height. Otherwise the tallest glyph
    // decides.
    line.height = (lineHeight > 0 ? lineHeight : baseLineHeight) * lineSpacing;
    width_ = std::max(width_, line.width);
    height_ += line.height;
    lines_.push_back(line);
}

void TextLayout::Place(const Rect& rect, TextAnchor alignment, bool truncate) {
    const int a = static_cast<int>(alignment);
    // The alignment values must run row by row from the top, each row left, centre, right. Value 5
    // gives column 2 and row 1, the right of the middle row.
    const int column = a % 3, row = a / 3;
    // y grows upwards and top is the upper edge of the first line. Centred in 0 to 100, a height
    // of 60 starts at 50 + 30 = 80.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + height_ * 0.5f : rect.yMin() + height_;
    for (TextLine& line : lines_) {
        line.y = top;
        line.x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
        const float slack = 0.01f;
        // A line that sticks out even partly is flagged whole but stays in the list. In a
        // rectangle from 0 to 30, two lines of 20 placed from the top span 30 to 10 and 10 to -10,
        // so the second is flagged.
        line.truncated = truncate && (line.y > rect.yMax() + slack || line.y - line.height < rect.yMin() - slack);
        top -= line.height;
    }
}

}  // namespace qx::platform
