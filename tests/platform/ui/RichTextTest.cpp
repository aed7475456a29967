/*
 * Exercises the path from markup to placed lines: ParseRichText turns a string into styled runs,
 * and TextLayout breaks those runs into lines and places them in a rectangle. Tags that do not
 * parse or have no partner stay visible as text, and stripping follows the same rule. A table pins
 * exact results, while a random test checks that odd input passes through parser and layout
 * without growing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"

using namespace qx::platform;

namespace {

// Runs as "text|flags" with flags b, i, sN, #RRGGBBAA, for compact expectations.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (!out.empty()) out += " / ";
        // The bar is written even for a run with no style, so plain text reads "plain|" and run
        // borders stay visible.
        out += r.text + "|";
        if (r.bold) out += "b";
        if (r.italic) out += "i";
        // A size of zero means that the run sets none of its own and takes the layout's.
        if (r.size > 0) out += "s" + std::to_string(static_cast<int>(r.size));
        if (r.hasColor) {
            // "#RRGGBBAA" needs nine characters and the terminator, so 16 is enough.
            char hex[16];
            Color32 c = r.color;
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
            out += hex;
        }
    }
    return out;
}

}  // namespace

TEST(RichText, ParsesNestedTagsAndShowsMalformedOnesAsText) {
    struct Case {
        const char* markup;
        const char* runs;
    };
    // In "<b>a<i>b</b>c</i>" the closing b arrives while i is the innermost open tag, so it cannot
    // close anything and stays as text. The opening b is left without a partner and stays as well,
    // while i closes normally and styles "b</b>c".
    const Case cases[] = {
        {"plain", "plain|"},
        {"<b>bold</b> rest", "bold|b /  rest|"},
        {"<color=red>Motherboard Missing!</color>", "Motherboard Missing!|#FF0000FF"},
        {"<color=#00FF0080>half</color>", "half|#00FF0080"},
        {"<color=\"lime\">q</color>", "q|#00FF00FF"},
        {"<b><i>both</i> b</b>", "both|bi /  b|b"},
        {"<size=20>big <color=orange>and</color></size>", "big |s20 / and|s20#FFA500FF"},
        // Malformed: unclosed, unknown, stray closing, out of order, bad values.
        {"<b>never closed", "<b>never closed|"},
        {"a <u>u</u> b", "a <u>u</u> b|"},
        {"x</b>y", "x</b>y|"},
        {"<b>a<i>b</b>c</i>", "<b>a|"
                              " / b</b>c|i"},
        {"<color=nosuch>t</color>", "<color=nosuch>t</color>|"},
        {"<color=#12345>t</color>", "<color=#12345>t</color>|"},
        {"<size=big>t</size>", "<size=big>t</size>|"},
        {"<size=-3>t</size>", "<size=-3>t</size>|"},
        {"1 < 2 > 0", "1 < 2 > 0|"},
        {"<<b>x</b>", "<|"
                      " / x|b"},
        {"<b", "<b|"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.markup)), c.runs) << c.markup;
}

TEST(RichText, StrippingKeepsWhatAReaderSees) {
    EXPECT_EQ(StripRichText("<color=lime>Saved</color> in <b>2</b> s"), "Saved in 2 s");
    EXPECT_EQ(StripRichText("<b>open"), "<b>open");
    EXPECT_EQ(StripRichText("[<i>x</i>]"), "[x]");
}

TEST(RichText, RandomMarkupNeverBreaksTheParserOrTheLayout) {
    // Some pieces are halves of tags that can meet, such as "<size=" and "12>", so valid tags turn
    // up among the broken ones. The last two are malformed UTF-8: a byte that UTF-8 does not use,
    // and a lead byte without its continuation.
    const char* pieces[] = {"<b>", "</b>", "<i>", "</i>", "<size=", "12>", "</size>", "<color=", "red>", "#FF00FF>", "</color>",
                            "<", ">", "=", "\"", "word", " ", "\n", "\xC3\xA9", "\xE4\xB8\xAD", "\xFF", "\xC3"};
    // A fixed seed repeats the same markups on each run, so a failure can be reproduced.
    Random random(7);
    // Shared by all rounds, so each build also has to discard what the previous one left.
    TextLayout layout;
    for (int round = 0; round < 2000; ++round) {
        std::string markup;
        int n = random.RangeInt(0, 12);
        // The upper bound has to be exclusive, since the array's size is one past its last index.
        for (int i = 0; i < n; ++i) markup += pieces[random.RangeInt(0, static_cast<int>(std::size(pieces)))];
        std::vector<TextRun> runs = ParseRichText(markup);
        std::string joined;
        for (const TextRun& r : runs) joined += r.text;
        // Markup only ever disappears: what is left is the markup's own characters, in order.
        EXPECT_LE(joined.size(), markup.size());
        TextLayoutSettings settings;
        // Small values are narrower than a single letter, where a line breaker could loop without
        // making progress.
        settings.wrapWidth = static_cast<float>(random.RangeInt(0, 60));
        layout.Build(runs, settings);
        layout.Place(Rect(0, 0, 50, 20), TextAnchor::MiddleCenter, true);
    }
}

TEST(TextLayout, BreaksLinesAtSpacesLineFeedsAndInsideOverlongWords) {
    TextLayout layout;
    TextLayoutSettings s;
    s.size = 10;  // letters 5.5 wide, spaces 3
    s.wrapWidth = 30;
    layout.Build(ParseRichText("ab cd\nefghijklmn"), s);
    // "ab cd" is 25 wide; the long word splits after 5 letters (27.5).
    ASSERT_EQ(layout.lines().size(), 3u);
    // Four letters and a space: 4 × 5.5 + 3 = 25.
    EXPECT_NEAR(layout.lines()[0].width, 25, 1e-3f);
    EXPECT_NEAR(layout.lines()[1].width, 27.5f, 1e-3f);
    EXPECT_NEAR(layout.lines()[2].width, 27.5f, 1e-3f);
    EXPECT_NEAR(layout.height(), 3 * TextMetrics::measurer().LineHeight(10), 1e-3f);

    layout.Place(Rect(0, 0, 100, 24), TextAnchor::UpperRight, true);
    // Right alignment gives 100 - 25 = 75. The line's y is measured from the rectangle's bottom,
    // so the first line starts at the top, 24.
    EXPECT_NEAR(layout.lines()[0].x, 75, 1e-3f);
    EXPECT_NEAR(layout.lines()[0].y, 24, 1e-3f);
    EXPECT_FALSE(layout.lines()[1].truncated);
    EXPECT_TRUE(layout.lines()[2].truncated);  // the third line does not fit in 24
}
