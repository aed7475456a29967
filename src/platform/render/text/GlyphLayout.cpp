/*
 * Turns styled runs into placed glyphs. Join makes one string with style spans by byte offset;
 * each stretch between line feeds is then shaped, broken into lines by BreakLines and set down
 * from a pen at x = 0. Alignment comes last, because it needs the widest line and the total
 * height. ShapeRun skips breaking and alignment, and MeasureGlyphs runs the full layout for its
 * size alone.
 */
#include "platform/render/text/GlyphLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text/detail/TextShaper.h"

namespace qx::platform {
namespace {

using detail::ShapedCluster;
using detail::ShapedParagraph;
using detail::StyleSpan;

// Lines may run this far past the width before they break: rounding, not overflow.
constexpr float kWidthSlack = 1e-3f;

// The runs joined into one text, with the style of each byte range.
void Join(std::span<const TextRun> runs, const GlyphLayoutSettings& settings, std::string& text, std::vector<StyleSpan>& styles) {
    // Spans follow each other without gaps in byte order, which StyleAt relies on. Controls are
    // replaced byte for byte, so offsets do not shift.
    for (const TextRun& run : runs) {
        StyleSpan s;
        s.start = static_cast<std::uint32_t>(text.size());
        s.size = run.size > 0 ? run.size : settings.fontSize;
        s.bold = run.bold;
        s.italic = run.italic;
        s.color = run.hasColor ? run.color : settings.color;
        for (char c : run.text) {
            // Tabs, carriage returns and other controls take a space's room rather than a missing glyph.
            text.push_back(static_cast<unsigned char>(c) < 0x20 && c != '\n' ? ' ' : c);
        }
        s.end = static_cast<std::uint32_t>(text.size());
        if (s.end > s.start) styles.push_back(s);
    }
    // Keeps the list from being empty, since StyleAt falls back to its last element.
    if (styles.empty()) {
        StyleSpan s;
        s.size = settings.fontSize;
        s.color = settings.color;
        styles.push_back(s);
    }
}

// An offset at or past the end of the text gets the last span, as happens for the empty line after
// a final line feed.
const StyleSpan& StyleAt(const std::vector<StyleSpan>& styles, std::uint32_t at) {
    for (const StyleSpan& s : styles) {
        if (at < s.end) return s;
    }
    return styles.back();
}

// Line height of the primary face at this size (every line of a size is as tall, whatever
// fallback fonts it holds).
FontMetrics MetricsFor(FontCollection& fonts, float size) {
    if (StyledFace primary = fonts.Primary(false, false)) return primary.face->Metrics(size);
    // Without a primary face a line is 0.8 + 0.2 + 0.17 = 1.17 times the size.
    return {size * 0.8f, -size * 0.2f, size * 0.17f};
}

struct LineBreak {
    std::size_t begin, end;  // clusters
};

// Greedy breaking: each line takes clusters while they fit, then goes back to the last place it
// may break; a run of clusters with no such place is cut where it overflows.
void BreakLines(const ShapedParagraph& p, float width, bool wrap, std::vector<LineBreak>& out) {
    const auto& clusters = p.clusters;
    const std::size_t n = clusters.size();
    std::size_t start = 0;
    // An empty paragraph still yields one line, so blank lines take up height.
    if (n == 0) {
        out.push_back({0, 0});
        return;
    }
    while (start < n) {
        float x = 0;
        std::size_t lastBreak = 0, i = start;
        for (; i < n; ++i) {
            // Noted before the overflow test, so a break right in front of the cluster that does
            // not fit counts too.
            if (i > start && detail::CanBreakBetween(clusters[i - 1].codePoint, clusters[i].codePoint)) lastBreak = i;
            // Spaces never overflow a line, and the first cluster is always taken, however wide,
            // so each line makes progress.
            if (wrap && i > start && !clusters[i].space && x + clusters[i].width > width + kWidthSlack) break;
            x += clusters[i].width;
        }
        // With width 10 and unbreakable clusters of 3, the fourth would reach 12, so the line is
        // cut after three. A lastBreak of 0 means none was found.
        std::size_t end = i == n ? n : (lastBreak > start ? lastBreak : i);
        out.push_back({start, end});
        start = end;
        while (start < n && clusters[start].space && end != n) ++start;  // spaces at a wrap hang off the old line
    }
}

}  // namespace

GlyphLayout LayoutGlyphs(std::span<const TextRun> runs, const GlyphLayoutSettings& settings, FontCollection& fonts) {
    GlyphLayout layout;
    std::vector<StyleSpan> styles;
    Join(runs, settings, layout.text, styles);
    const std::string& text = layout.text;
    // The joined text is still returned, but with no lines and a size of 0.
    if (text.empty() || !fonts.available()) return layout;

    const bool wrap = settings.wrap && settings.width > 0;
    const float spacing = settings.lineSpacing > 0 ? settings.lineSpacing : 1.0f;
    detail::TextShaper shaper;
    ShapedParagraph paragraph;
    std::vector<LineBreak> breaks;
    float top = 0;
    float lastHeight = 0;
    std::uint32_t begin = 0;
    // The bound is inclusive so that a final line feed opens one more line: "a\n" gives the ranges
    // 0 to 1 and 2 to 2.
    while (begin <= text.size()) {
        std::uint32_t end = begin;
        while (end < text.size() && text[end] != '\n') ++end;
        shaper.Shape(text, begin, end, styles, fonts, paragraph);
        breaks.clear();
        BreakLines(paragraph, settings.width, wrap, breaks);
        for (const LineBreak& b : breaks) {
            GlyphLine line;
            line.firstGlyph = layout.glyphs.size();
            float size = 0;
            // The largest size on the line sets its height and baseline: 14 beside 20 is laid out
            // as 20. An empty line takes the size of the style at its start.
            for (std::size_t c = b.begin; c < b.end; ++c) size = std::max(size, paragraph.clusters[c].size);
            if (size <= 0) size = StyleAt(styles, begin).size;
            FontMetrics m = MetricsFor(fonts, size);
            line.top = top;
            line.height = m.lineHeight();
            line.baseline = top + m.ascender;
            line.textStart = b.begin < b.end ? paragraph.clusters[b.begin].textStart : begin;
            // Spaces skipped at a wrap lie after this end and before the next line's textStart, so
            // they belong to neither line.
            line.textEnd = b.end < paragraph.clusters.size() ? paragraph.clusters[b.end].textStart : end;

            float x = 0, visible = 0;
            for (std::size_t c = b.begin; c < b.end; ++c) {
                const ShapedCluster& cluster = paragraph.clusters[c];
                for (std::uint32_t g = cluster.glyphBegin; g < cluster.glyphEnd; ++g) {
                    const detail::ShapedGlyph& s = paragraph.glyphs[g];
                    LaidOutGlyph out;
                    out.face = s.face;
                    out.glyph = s.glyph;
                    out.size = s.size;
                    out.x = x + s.xOffset;
                    // Shaping offsets point up while the box's y points down, hence the
                    // subtraction.
                    out.y = line.baseline - s.yOffset;
                    out.advance = s.advance;
                    out.color = s.color;
                    out.cluster = s.cluster;
                    if (s.glyph == 0) ++layout.missingGlyphs;
                    layout.glyphs.push_back(out);
                    x += s.advance;
                }
                // Only clusters that are not spaces move the visible edge: "ab" and two spaces,
                // each 5 wide, bring x to 20 but the line's width to 10.
                if (!cluster.space) visible = x;
            }
            line.width = visible;
            line.glyphCount = layout.glyphs.size() - line.firstGlyph;
            layout.lines.push_back(line);
            layout.width = std::max(layout.width, visible);
            top += line.height * spacing;
            lastHeight = line.height;
        }
        begin = end + 1;
    }
    // The last line ends at its own foot, not where a next one would begin.
    layout.height = top - lastHeight * spacing + lastHeight;

    const float boxWidth = settings.width > 0 ? settings.width : layout.width;
    const float alignX = settings.alignH == TextAlignH::Left ? 0.0f : settings.alignH == TextAlignH::Center ? 0.5f : 1.0f;
    const float alignY = settings.alignV == TextAlignV::Top ? 0.0f : settings.alignV == TextAlignV::Middle ? 0.5f : 1.0f;
    // Text 40 high centred in a box of 100 moves down by 30. Text taller than the box gives a
    // negative offset, so Middle overflows at both ends and Bottom at the top.
    const float offsetY = settings.height > 0 ? (settings.height - layout.height) * alignY : 0.0f;
    for (GlyphLine& line : layout.lines) {
        line.x = (boxWidth - line.width) * alignX;
        line.top += offsetY;
        line.baseline += offsetY;
        // Glyph x was relative to its own line until now, so the line's offset is added once to
        // each glyph.
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += line.x;
            layout.glyphs[g].y += offsetY;
        }
    }
    return layout;
}

GlyphLayout LayoutGlyphs(std::string_view plainText, const GlyphLayoutSettings& settings, FontCollection& fonts) {
    TextRun run;
    run.text = std::string(plainText);
    return LayoutGlyphs(std::span<const TextRun>(&run, 1), settings, fonts);
}

float ShapeRun(std::string_view text, float size, bool bold, bool italic, Color color, std::vector<LaidOutGlyph>& out,
               FontCollection& fonts) {
    out.clear();
    if (text.empty() || !fonts.available()) return 0;
    std::string clean(text);
    // Line feeds become spaces here too, as a single run has no second line. Lengths do not
    // change, so cluster offsets also fit the caller's text.
    for (char& c : clean) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    StyleSpan style;
    style.end = static_cast<std::uint32_t>(clean.size());
    style.size = size;
    style.bold = bold;
    style.italic = italic;
    style.color = color;
    std::vector<StyleSpan> styles{style};
    detail::TextShaper shaper;
    ShapedParagraph shaped;
    shaper.Shape(clean, 0, style.end, styles, fonts, shaped);
    float x = 0;
    for (const detail::ShapedGlyph& s : shaped.glyphs) {
        LaidOutGlyph g;
        g.face = s.face;
        g.glyph = s.glyph;
        g.size = s.size;
        g.x = x + s.xOffset;
        g.y = -s.yOffset;
        g.advance = s.advance;
        g.color = s.color;
        g.cluster = s.cluster;
        out.push_back(g);
        x += s.advance;
    }
    return x;
}

Vector2 MeasureGlyphs(std::span<const TextRun> runs, const GlyphLayoutSettings& settings, FontCollection& fonts) {
    GlyphLayoutSettings unbounded = settings;
    // Width 0 turns wrapping off, so only line feeds break this first layout.
    unbounded.width = 0;
    unbounded.height = 0;
    GlyphLayout natural = LayoutGlyphs(runs, unbounded, fonts);
    // A second layout is needed only when the widest line does not fit.
    if (!settings.wrap || settings.width <= 0 || natural.width <= settings.width) return {natural.width, natural.height};
    GlyphLayoutSettings wrapped = unbounded;
    wrapped.width = settings.width;
    // The width remains the unwrapped one: text 300 wide measured at 200 reports 300, with the
    // height it has when wrapped at 200.
    return {natural.width, LayoutGlyphs(runs, wrapped, fonts).height};
}

}  // namespace qx::platform
