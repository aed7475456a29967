/*
 * Checks how glyphs are rasterised into shared atlas pages and how quads place them in a box. Text
 * is laid out first, then BuildGlyphQuads asks the atlas for each glyph, which adds missing ones
 * to a page, and emits quads that name a page and a part of it. Page versions and the atlas
 * generation are the signals that pixels or whole pages have changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/text/GlyphAtlas.h"
#include "platform/render/text/GlyphLayout.h"
#include "platform/render/text/GlyphQuads.h"
#include "TextTestSupport.h"

using namespace qx::platform;

namespace {

GlyphLayoutSettings Size(float size) {
    GlyphLayoutSettings s;
    s.fontSize = size;
    return s;
}

// Coverage summed over a quad's part of its page.
long Ink(const GlyphAtlas& atlas, const GlyphQuad& q) {
    const GlyphAtlasPage& page = atlas.pages()[static_cast<std::size_t>(q.page)];
    long sum = 0;
    // Texture coordinates are fractions of the page, so a v0 of 0.25 on a page 256 high starts at
    // row 64. The end row and column are excluded.
    for (int y = static_cast<int>(q.v0 * page.height); y < static_cast<int>(q.v1 * page.height); ++y) {
        for (int x = static_cast<int>(q.u0 * page.width); x < static_cast<int>(q.u1 * page.width); ++x) {
            sum += page.alpha[static_cast<std::size_t>(y * page.width + x)];
        }
    }
    return sum;
}

TEST(GlyphAtlas, RasterisesEachGlyphOnceAndTellsTheRendererWhenPixelsChange) {
    QX_REQUIRE_FONTS();
    GlyphAtlas atlas(256);
    GlyphLayout layout = LayoutGlyphs("Hello hello", Size(24));
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(layout, atlas, Rect(0, 0, 200, 50), 1, quads);
    EXPECT_EQ(quads.size(), 10u);  // the space draws nothing
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.glyphCount(), 6u);  // H e l o space h
    const auto version = atlas.pages()[0].version;
    EXPECT_GT(version, 1u);

    // The same text again finds its glyphs already present, so no pixels change and the version
    // must stay as it was; a rising version would mean needless work for the renderer.
    BuildGlyphQuads(layout, atlas, Rect(0, 0, 200, 50), 1, quads);
    EXPECT_EQ(atlas.pages()[0].version, version);
    for (const GlyphQuad& q : quads) EXPECT_GT(Ink(atlas, q), 0) << "a glyph drawn blank";
}

TEST(GlyphAtlas, QuadsSitOnTheTextsPlaceInTheBox) {
    QX_REQUIRE_FONTS();
    GlyphAtlas atlas(256);
    GlyphLayout layout = LayoutGlyphs("Ag", Size(40));
    const Rect box(100, 300, 200, 60);  // y up: its top edge is at 360
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(layout, atlas, box, 1, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The layout measures down from the top of the text while the box has y pointing up, hence the
    // subtraction: a baseline 37 below the top would lie at 360 - 37 = 323.
    const float baseline = box.yMax() - layout.lines[0].baseline;
    // "A" stands on the baseline; "g" hangs below it; both start near the box's left edge.
    EXPECT_NEAR(quads[0].rect.yMin(), baseline, 1.5f);
    EXPECT_LT(quads[1].rect.yMin(), baseline - 5);
    EXPECT_GT(quads[1].rect.yMax(), baseline + 5);
    EXPECT_NEAR(quads[0].rect.xMin(), box.x, 3);
    EXPECT_GT(quads[1].rect.xMin(), quads[0].rect.xMin());
    EXPECT_LE(quads[0].rect.yMax(), box.yMax());
    // Sharper screens rasterise more pixels for the same box.
    GlyphAtlas sharp(256);
    std::vector<GlyphQuad> twice;
    BuildGlyphQuads(layout, sharp, box, 2, twice);
    EXPECT_NEAR(twice[0].rect.width, quads[0].rect.width, 1.5f);
    // Doubling the scale doubles both width and height in pixels, so about four times the ink is
    // expected; three leaves room for differences at the edges.
    EXPECT_GT(Ink(sharp, twice[0]), 3 * Ink(atlas, quads[0]));
}

TEST(GlyphAtlas, FullPagesAreFollowedByNewOnesWithoutOverlaps) {
    QX_REQUIRE_FONTS();
    // Pages of 64 by 64 pixels are far too small for 26 letters at size 28, which forces the atlas
    // to open several.
    GlyphAtlas atlas(64);
    GlyphLayout layout = LayoutGlyphs("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Size(28));
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(layout, atlas, Rect(0, 0, 1000, 40), 1, quads);
    ASSERT_EQ(quads.size(), 26u);
    EXPECT_GT(atlas.pages().size(), 2u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        for (std::size_t j = i + 1; j < quads.size(); ++j) {
            if (quads[i].page != quads[j].page) continue;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Sharing an edge is fine: 0 to 0.25 and 0.25 to 0.5 do not overlap.
            bool apart = quads[i].u1 <= quads[j].u0 || quads[j].u1 <= quads[i].u0 || quads[i].v1 <= quads[j].v0 ||
                         quads[j].v1 <= quads[i].v0;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
    // Clearing removes the pages that existing quads point into, so the generation has to rise for
    // holders of such quads to notice.
    const auto generation = atlas.generation();
    atlas.Clear();
    EXPECT_TRUE(atlas.pages().empty());
    EXPECT_GT(atlas.generation(), generation);
}

TEST(GlyphAtlas, FauxBoldDrawsMoreInk) {
    QX_REQUIRE_FONTS();
    GlyphAtlas atlas(256);
    StyledFace regular = FontCollection::Default().Primary(false, false);
    StyledFace thick = regular;
    thick.fauxBold = true;
    GlyphLayout layout = LayoutGlyphs("l", Size(32));
    // Both lookups use the same glyph and size and differ only in fauxBold, so that flag must be
    // part of what tells cached glyphs apart. The first reference is read after the second lookup
    // and so has to stay valid while the atlas grows.
    const AtlasGlyph& a = atlas.Get(regular, layout.glyphs[0].glyph, 32);
    const AtlasGlyph& b = atlas.Get(thick, layout.glyphs[0].glyph, 32);
    EXPECT_GT(b.width, a.width);
}

}  // namespace
