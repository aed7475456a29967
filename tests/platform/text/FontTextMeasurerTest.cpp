/*
 * Checks that text measuring agrees with what the layout code produces from the same fonts.
 * Advances are compared with each other and with laid-out text, and the measurer is then installed
 * as the one the interface uses. Tests skip themselves when the fonts they need are absent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/text/FontTextMeasurer.h"
#include "platform/render/text/GlyphLayout.h"
#include "platform/ui/TextMetrics.h"
#include "TextTestSupport.h"

using namespace qx::platform;

namespace {

TEST(FontTextMeasurer, GivesTheFontsRealAdvances) {
    QX_REQUIRE_FONTS();
    FontTextMeasurer m;
    EXPECT_GT(m.Advance('W', 20, false, false), 2 * m.Advance('i', 20, false, false));
    EXPECT_NEAR(m.Advance('W', 40, false, false), 2 * m.Advance('W', 20, false, false), 1e-3);
    EXPECT_GT(m.Advance('W', 20, true, false), m.Advance('W', 20, false, false));
    EXPECT_EQ(m.Advance('\n', 20, false, false), 0);
    EXPECT_NEAR(m.LineHeight(20), LayoutGlyphs("x", GlyphLayoutSettings{}).lines[0].height * 20 / 14, 1e-3);
    // A word measured letter by letter comes out as its shaped width, give or take kerning.
    float sum = 0;
    for (char c : std::string("measure")) sum += m.Advance(static_cast<char32_t>(c), 14, false, false);
    EXPECT_NEAR(sum, LayoutGlyphs("measure", GlyphLayoutSettings{}).width, 0.5);
}

TEST(FontTextMeasurer, MeasuresCjkInTheFallbackFont) {
    QX_REQUIRE_FONTS();
    QX_REQUIRE_CJK_FONT();
    FontTextMeasurer m;
    EXPECT_NEAR(m.Advance(0x4F60, 20, false, false), 20, 1);  // a square em
}

TEST(FontTextMeasurer, ServesAsTheInterfacesMeasure) {
    QX_REQUIRE_FONTS();
    auto measurer = std::make_shared<FontTextMeasurer>();
    TextMetrics::SetMeasurer(measurer);
    EXPECT_EQ(&TextMetrics::measurer(), measurer.get());
    EXPECT_EQ(TextMetrics::measurer().Advance('W', 20, false, false), measurer->Advance('W', 20, false, false));
    // The measurer is global state. Passing null puts a different one back in place, so later
    // tests do not keep using this one.
    TextMetrics::SetMeasurer(nullptr);
    EXPECT_NE(&TextMetrics::measurer(), measurer.get());
}

}  // namespace
