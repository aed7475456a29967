/*
 * Checks how text becomes positioned glyphs: choosing a font for each character, breaking lines,
 * aligning them and applying the style of each run. Most checks compare one layout with another,
 * such as wrapped against unwrapped, so they do not depend on exact font metrics. Glyphs refer
 * back to the text by byte offset, and lines hold byte ranges of it, which is how the tests
 * connect output to input. Sizes are measured through MeasureGlyphs and single runs through
 * ShapeRun, and both are held against the full layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/text/GlyphLayout.h"
#include "TextTestSupport.h"

using namespace qx::platform;

namespace {

// A width of 0 means that lines are not wrapped, and without a box size there is no free room to
// align in.
GlyphLayoutSettings Size(float size, float width = 0, float height = 0) {
    GlyphLayoutSettings s;
    s.fontSize = size;
    s.width = width;
    s.height = height;
    return s;
}

// A size of 0 makes the run take the font size from the layout settings.
TextRun StyledRun(std::string text, bool bold = false, bool italic = false, float size = 0) {
    TextRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.italic = italic;
    r.size = size;
    return r;
}

// The offsets count bytes and the end is exclusive. A line broken at a space keeps that space in
// its range.
std::string LineText(const GlyphLayout& l, const GlyphLine& line) {
    return l.text.substr(line.textStart, line.textEnd - line.textStart);
}

TEST(GlyphLayout, EachScriptIsDrawnByAFontThatHasIt) {
    QX_REQUIRE_FONTS();
    struct Case {
        const char* text;
        const char* family;
        bool cjk;
    } cases[] = {
        {"Hello, world", "DejaVu Sans", false},
        {"Привет, мир", "DejaVu Sans", false},
        {"Γειά σου κόσμε", "DejaVu Sans", false},
        {"Done ✔", "DejaVu Sans", false},
        {"你好世界", "Droid Sans Fallback", true},
        {"こんにちは", "Droid Sans Fallback", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The CJK rows name one particular fallback font. Where another font serves these
        // characters, or none does, the row is passed over and the others still run.
        if (c.cjk && qx::test::FamilyFor(0x4F60) != c.family) continue;
        GlyphLayout l = LayoutGlyphs(c.text, Size(20));
        EXPECT_EQ(l.missingGlyphs, 0);
        ASSERT_FALSE(l.glyphs.empty());
        for (const LaidOutGlyph& g : l.glyphs) {
            // The cluster is the byte offset of the character the glyph came from, so it can index
            // the text directly. Spaces are left out of the font check.
            if (l.text[g.cluster] == ' ') continue;
            EXPECT_NE(g.glyph, 0u);
            EXPECT_EQ(g.face.face->family(), c.family) << "at byte " << g.cluster;
        }
    }
}

TEST(GlyphLayout, MixedScriptsSwitchFontPerCharacter) {
    QX_REQUIRE_FONTS();
    QX_REQUIRE_CJK_FONT();
    GlyphLayout l = LayoutGlyphs("Hi 世界 ok", Size(20));
    EXPECT_EQ(l.missingGlyphs, 0);
    // One letter is noted for each visible glyph, L for the Latin font and C for any other, so
    // "Hi", the two ideographs and "ok" give LL, CC and LL.
    std::string families;
    for (const LaidOutGlyph& g : l.glyphs) {
        if (l.text[g.cluster] != ' ') families += g.face.face->family() == "DejaVu Sans" ? 'L' : 'C';
    }
    EXPECT_EQ(families, "LLCCLL");
    // Glyphs advance left to right across the change of font.
    for (std::size_t i = 1; i < l.glyphs.size(); ++i) EXPECT_GT(l.glyphs[i].x, l.glyphs[i - 1].x);
}

TEST(GlyphLayout, WrapsAtSpacesWithinTheWidth) {
    QX_REQUIRE_FONTS();
    const std::string text = "the quick brown fox jumps over the lazy dog";
    EXPECT_EQ(LayoutGlyphs(text, Size(20)).lines.size(), 1u);
    GlyphLayout l = LayoutGlyphs(text, Size(20, 120));
    ASSERT_GE(l.lines.size(), 3u);
    std::string joined;
    for (const GlyphLine& line : l.lines) {
        EXPECT_LE(line.width, 120.0f);
        EXPECT_GT(line.width, 0.0f);
        std::string words = LineText(l, line);
        EXPECT_NE(words.front(), ' ');
        // The address comparison singles out the last line, which ends with the text and not at a
        // break.
        if (&line != &l.lines.back()) {
            EXPECT_EQ(words.back(), ' ');  // broken after a space
        }
        joined += words;
    }
    // Joining the lines must give back the input, so wrapping neither drops nor repeats a byte,
    // the spaces at the breaks included.
    EXPECT_EQ(joined, text);
    // Lines go down the box one under another.
    for (std::size_t i = 1; i < l.lines.size(); ++i) EXPECT_GT(l.lines[i].baseline, l.lines[i - 1].baseline);
}

TEST(GlyphLayout, WordLongerThanTheWidthIsCut) {
    QX_REQUIRE_FONTS();
    GlyphLayout l = LayoutGlyphs("Supercalifragilistic", Size(20, 50));
    ASSERT_GE(l.lines.size(), 3u);
    for (const GlyphLine& line : l.lines) {
        EXPECT_LE(line.width, 50.0f);
        // Even in a narrow box each line takes at least one glyph; a line without any would mean
        // that cutting the word makes no progress.
        EXPECT_GT(line.glyphCount, 0u);
    }
}

TEST(GlyphLayout, CjkWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
    QX_REQUIRE_FONTS();
    QX_REQUIRE_CJK_FONT();
    // Each character is about 20 wide, so three take 60 and fit in 61. Filling the first line
    // greedily with three would push the full stop to the start of the second, so the break has to
    // come earlier, for example 你好, 世。你, 好世界.
    GlyphLayout l = LayoutGlyphs("你好世。你好世界", Size(20, 61));  // three characters a line
    EXPECT_EQ(l.missingGlyphs, 0);
    ASSERT_GE(l.lines.size(), 3u);
    for (const GlyphLine& line : l.lines) {
        EXPECT_LE(line.width, 61.0f);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the line begins with the full stop.
        EXPECT_NE(LineText(l, line).rfind("。", 0), 0u) << "a line begins with the full stop";
    }
}

TEST(GlyphLayout, LineFeedsBreakLinesAndEmptyLinesKeepTheirHeight) {
    QX_REQUIRE_FONTS();
    GlyphLayout l = LayoutGlyphs("a\nb\n\nc", Size(20));
    // Three line feeds make four lines. The third has no glyphs but takes up as much height as the
    // rest.
    ASSERT_EQ(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[2].glyphCount, 0u);
    EXPECT_NEAR(l.lines[3].top - l.lines[2].top, l.lines[1].top - l.lines[0].top, 1e-3);
    EXPECT_NEAR(l.height, 4 * l.lines[0].height, 1e-3);
}

TEST(GlyphLayout, AlignmentOffsetsLinesInTheBox) {
    QX_REQUIRE_FONTS();
    struct Case {
        TextAlignH h;
        TextAlignV v;
        float x, y;  // fraction of the free room
    } cases[] = {{TextAlignH::Left, TextAlignV::Top, 0, 0},
                 {TextAlignH::Center, TextAlignV::Middle, 0.5f, 0.5f},
                 {TextAlignH::Right, TextAlignV::Bottom, 1, 1}};
    // Laid out without a box, the text shows its own size, from which the free room is worked out
    // below.
    const GlyphLayout natural = LayoutGlyphs("Hello", Size(20));
    for (const Case& c : cases) {
        GlyphLayoutSettings s = Size(20, 300, 200);
        s.alignH = c.h;
        s.alignV = c.v;
        GlyphLayout l = LayoutGlyphs("Hello", s);
        ASSERT_EQ(l.lines.size(), 1u);
        // With text 50 wide, 250 of the 300 are free, so the line starts at 0, 125 or 250 for the
        // three cases.
        EXPECT_NEAR(l.lines[0].x, (300 - natural.width) * c.x, 1e-3);
        EXPECT_NEAR(l.lines[0].top, (200 - natural.height) * c.y, 1e-3);
        // Glyph positions already include the offset of their line, so a caller must not add it a
        // second time.
        EXPECT_NEAR(l.glyphs[0].x - natural.glyphs[0].x, l.lines[0].x, 1e-3);
        EXPECT_NEAR(l.glyphs[0].y - natural.glyphs[0].y, l.lines[0].top, 1e-3);
    }
    // Without a width, lines are centred on the widest.
    GlyphLayoutSettings centred = Size(20);
    centred.alignH = TextAlignH::Center;
    GlyphLayout two = LayoutGlyphs("a\nwider line", centred);
    EXPECT_NEAR(two.lines[1].x, 0, 1e-3);
    EXPECT_NEAR(two.lines[0].x, (two.lines[1].width - two.lines[0].width) / 2, 1e-3);
}

TEST(GlyphLayout, MeasuredSizeGrowsWithTheFontSize) {
    QX_REQUIRE_FONTS();
    std::vector<TextRun> runs{StyledRun("Measure me")};
    Vector2 previous{0, 0};
    for (float size : {10.0f, 20.0f, 40.0f}) {
        Vector2 m = MeasureGlyphs(runs, Size(size));
        EXPECT_GT(m.x, previous.x);
        EXPECT_GT(m.y, previous.y);
        // The sizes double at each step, so the width should too, within 0.1 for rounding. The
        // first round has nothing to compare with, and the check also avoids dividing by zero.
        if (previous.x > 0) {
            EXPECT_NEAR(m.x / previous.x, 2.0, 0.1);
        }
        previous = m;
    }
    // Wrapped: as wide as the widest unwrapped line, as tall as the wrapped lines.
    Vector2 wrapped = MeasureGlyphs(std::vector<TextRun>{StyledRun("one two three four")}, Size(20, 60));
    Vector2 single = MeasureGlyphs(std::vector<TextRun>{StyledRun("one two three four")}, Size(20));
    EXPECT_FLOAT_EQ(wrapped.x, single.x);
    // More than twice the height of a single line means that the text was broken into at least
    // three.
    EXPECT_GT(wrapped.y, 2 * single.y);
}

TEST(GlyphLayout, BoldIsWiderThanRegularAlsoWhenItIsFaux) {
    QX_REQUIRE_FONTS();
    auto width = [](const char* text, bool bold) {
        return MeasureGlyphs(std::vector<TextRun>{StyledRun(text, bold)}, Size(20)).x;
    };
    EXPECT_GT(width("Hello World", true), width("Hello World", false) * 1.05f);
    if (qx::test::FamilyFor(0x4F60) == "Droid Sans Fallback") {
        // That face has no bold: it is thickened, and takes the room for it.
        GlyphLayout l = LayoutGlyphs(std::vector<TextRun>{StyledRun("你好", true)}, Size(20));
        ASSERT_FALSE(l.glyphs.empty());
        EXPECT_TRUE(l.glyphs[0].face.fauxBold);
        EXPECT_GT(width("你好", true), width("你好", false));
    }
    GlyphLayout italic = LayoutGlyphs(std::vector<TextRun>{StyledRun("Slanted", false, true)}, Size(20));
    EXPECT_EQ(italic.missingGlyphs, 0);
    // Either a real italic face or a slanted regular one is accepted, since the installed fonts
    // decide which is available.
    EXPECT_TRUE(italic.glyphs[0].face.face->italic() || italic.glyphs[0].face.fauxItalic);
}

TEST(GlyphLayout, LineSpacingSpreadsLines) {
    QX_REQUIRE_FONTS();
    GlyphLayoutSettings s = Size(20);
    GlyphLayout single = LayoutGlyphs("a\nb\nc", s);
    s.lineSpacing = 2;
    GlyphLayout doubled = LayoutGlyphs("a\nb\nc", s);
    const float line = single.lines[0].height;
    EXPECT_NEAR(doubled.height - single.height, 2 * line, 1e-3);
    EXPECT_NEAR(doubled.lines[2].top, 4 * line, 1e-3);
}

TEST(GlyphLayout, RunsKeepTheirColourAndSize) {
    QX_REQUIRE_FONTS();
    TextRun red = StyledRun("red", true, false, 30);
    red.hasColor = true;
    red.color = Color::red();
    GlyphLayoutSettings s = Size(15);
    s.color = Color::white();
    GlyphLayout l = LayoutGlyphs(std::vector<TextRun>{StyledRun("plain "), red}, s);
    ASSERT_EQ(l.text, "plain red");
    for (const LaidOutGlyph& g : l.glyphs) {
        // "plain " is six bytes long, so glyphs from byte 6 onwards belong to the red run.
        bool inRed = g.cluster >= 6;
        EXPECT_EQ(g.color, inRed ? Color::red() : Color::white());
        EXPECT_FLOAT_EQ(g.size, inRed ? 30.0f : 15.0f);
    }
    // The line is as tall as its largest text, and both runs sit on one baseline.
    EXPECT_NEAR(l.lines[0].height, LayoutGlyphs("x", Size(30)).lines[0].height, 1e-3);
    EXPECT_FLOAT_EQ(l.glyphs.front().y, l.glyphs.back().y);
}

TEST(GlyphLayout, BrokenTextLaysOutWithoutFailing) {
    QX_REQUIRE_FONTS();
    // The inputs are invalid UTF-8, a tab with a carriage return and line feed, an embedded zero
    // byte and nothing at all. The zero byte is built with a count because a plain literal would
    // end at it.
    for (std::string text : {std::string("\xff\xfe abc \xc3"), std::string("tab\there\r\n"), std::string(1, '\0') + "x", std::string()}) {
        GlyphLayout l = LayoutGlyphs(text, Size(20, 40));
        // The text keeps its length even when it is malformed, so byte offsets in the result still
        // match the caller's string.
        EXPECT_EQ(l.text.size(), text.size());
        if (text.empty()) {
            EXPECT_TRUE(l.lines.empty());
            EXPECT_EQ(l.height, 0);
        }
    }
    EXPECT_EQ(LayoutGlyphs("tab\there", Size(20)).missingGlyphs, 0);
}

TEST(GlyphLayout, ShapedRunIsAsWideAsItsLine) {
    QX_REQUIRE_FONTS();
    std::vector<LaidOutGlyph> glyphs;
    float advance = ShapeRun("Kerning AV", 24, false, false, Color::white(), glyphs);
    EXPECT_NEAR(advance, LayoutGlyphs("Kerning AV", Size(24)).width, 1e-3);
    // The ten characters, space included, each give one glyph. A run on its own starts at the
    // origin, with no line or baseline offset added.
    EXPECT_EQ(glyphs.size(), 10u);
    EXPECT_EQ(glyphs[0].x, 0);
    EXPECT_EQ(glyphs[0].y, 0);
}

}  // namespace
