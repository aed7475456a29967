/*
 * Turns a byte range of UTF-8 text into glyphs with HarfBuzz and groups them into units for line
 * breaking. Shape walks the characters, stretches a segment while style and face hold, and passes
 * each finished one to ShapeSegment, which appends its glyphs; then it gathers neighbouring glyphs
 * with the same cluster value and sums their advances. CanBreakBetween needs no shaper: two code
 * points decide. The segments share one buffer, so a shaper can serve only one call at a time.
 */
#include "platform/render/text/detail/TextShaper.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace qx::platform::detail {
namespace {

// Faux bold glyphs are thicker by this fraction of their size (as the atlas draws them).
constexpr float kFauxBoldWidening = 1.0f / 24.0f;

// The first range also holds the ideographic space and CJK punctuation, so CanBreakBetween has to
// rule those out separately.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not begin a line, and that must not end one.
bool ClosesCjk(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0x300D: case 0x300F: case 0xFF09: case 0x3011: case 0x30FC: case 0x30FB:
            return true;
        default:
            return false;
    }
}
bool OpensCjk(char32_t c) { return c == 0x300C || c == 0x300E || c == 0xFF08 || c == 0x3010; }

// Characters that stay in the face of what they follow: marks and joiners belong to their base.
bool Clings(char32_t c) {
    // Zero-width joiners are format characters, not marks, so the category test below would miss
    // them.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
    hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000 || c == 0x00A0 || c == 0x200B; }

}  // namespace

bool CanBreakBetween(char32_t before, char32_t after) {
    // Comes first, because the CJK rule below would otherwise allow a break between a no-break
    // space and an ideograph.
    if (before == 0x00A0 || after == 0x00A0) return false;  // the no-break space
    // With two spaces between "a" and "b", only the place before "b" breaks, so a run of spaces
    // stays on the line it ends.
    if (before == ' ' || before == 0x3000 || before == 0x200B || before == '-') return !IsSpace(after) || after == 0x200B;
    if (IsCjk(before) || IsCjk(after)) return !ClosesCjk(after) && !OpensCjk(before) && !IsSpace(after);
    return false;
}

TextShaper::TextShaper() : buffer_(hb_buffer_create()) {}
TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

// Needs at least one style, with the spans ordered by end, because the style index only moves
// forward. Text past the last span keeps that span's style.
void TextShaper::Shape(const std::string& text, std::uint32_t begin, std::uint32_t end, const std::vector<StyleSpan>& styles,
                       FontCollection& fonts, ShapedParagraph& out) {
    out.glyphs.clear();
    out.clusters.clear();
    std::size_t styleIndex = 0;
    std::uint32_t segStart = begin;
    StyledFace segFace;
    const StyleSpan* segStyle = nullptr;
    std::size_t i = begin;
    while (i < end) {
        const std::uint32_t at = static_cast<std::uint32_t>(i);
        char32_t c = utf8::Next(text, i);
        while (styleIndex + 1 < styles.size() && styles[styleIndex].end <= at) ++styleIndex;
        const StyleSpan& style = styles[styleIndex];
        bool sameStyle = segStyle == &style;
        // The current face is kept while it has the character, even if FaceFor would choose
        // another, which keeps segments long.
        if (segFace && sameStyle && (segFace.face->HasGlyph(c) || Clings(c))) continue;
        StyledFace face = fonts.FaceFor(c, style.bold, style.italic);
        if (segFace && sameStyle && face == segFace) continue;
        if (segFace) ShapeSegment(text, begin, end, segStart, at, *segStyle, segFace, out);
        segStart = at;
        segFace = face;
        segStyle = &style;
    }
    if (segFace && segStart < end) ShapeSegment(text, begin, end, segStart, end, *segStyle, segFace, out);

    // Clusters, in the order the glyphs came.
    for (std::uint32_t g = 0; g < out.glyphs.size();) {
        ShapedCluster c;
        c.glyphBegin = g;
        // Right-to-left runs come with falling offsets, so glyphs are grouped by equal cluster
        // values, not by rising ones: 0, 0, 3 gives glyphs [0,2) and [2,3).
        c.textStart = out.glyphs[g].cluster;
        c.size = out.glyphs[g].size;
        std::size_t pos = c.textStart;
        c.codePoint = utf8::Next(text, pos);
        c.space = IsSpace(c.codePoint);
        while (g < out.glyphs.size() && out.glyphs[g].cluster == c.textStart) c.width += out.glyphs[g++].advance;
        c.glyphEnd = g;
        out.clusters.push_back(c);
    }
}

void TextShaper::ShapeSegment(const std::string& text, std::uint32_t begin, std::uint32_t end, std::uint32_t segStart,
                              std::uint32_t segEnd, const StyleSpan& style, const StyledFace& face, ShapedParagraph& out) {
    hb_buffer_clear_contents(buffer_);
    // The whole paragraph goes in as context, so shaping at the segment's edges sees its neighbours.
    hb_buffer_add_utf8(buffer_, text.data() + begin, static_cast<int>(end - begin), segStart - begin,
                       static_cast<int>(segEnd - segStart));
    hb_buffer_guess_segment_properties(buffer_);
    hb_font_t* font = face.face->hbFont();
    // 64 units make one unit of size: size 14 gives a scale of 896, and an advance of 576 reads
    // back as 9.
    const int scale = static_cast<int>(std::lround(style.size * 64.0f));
    // The font belongs to the face and keeps its last settings, so scale and slant are set for
    // each segment, a slant of 0 included.
    hb_font_set_scale(font, scale, scale);
    hb_font_set_synthetic_slant(font, face.fauxItalic ? 0.2126f : 0.0f);
    hb_shape(font, buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    const float widening = face.fauxBold ? style.size * kFauxBoldWidening : 0.0f;
    for (unsigned k = 0; k < count; ++k) {
        ShapedGlyph g;
        g.face = face;
        g.glyph = infos[k].codepoint;
        g.size = style.size;
        g.advance = static_cast<float>(positions[k].x_advance) / 64.0f;
        // Glyphs without an advance, such as combining marks, stay at zero so that they don't push
        // the following text away.
        if (g.advance > 0) g.advance += widening;
        g.xOffset = static_cast<float>(positions[k].x_offset) / 64.0f;
        g.yOffset = static_cast<float>(positions[k].y_offset) / 64.0f;
        g.color = style.color;
        // HarfBuzz counts bytes from begin, so with begin at 10 its cluster 3 becomes offset 13 in
        // the whole text.
        g.cluster = infos[k].cluster + begin;
        out.glyphs.push_back(g);
    }
}

}  // namespace qx::platform::detail
