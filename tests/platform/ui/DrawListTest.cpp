/*
 * Builds one canvas that mixes boxes which should draw with boxes which should not, then flattens
 * it with BuildDrawList and checks the items that remain. A parent comes before its child, group
 * alpha is multiplied into the item colour, and the parent's mask arrives as a clip rectangle. A
 * nested canvas with its own sorting is left out of the outer list and is built by a separate
 * call.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

TEST(DrawList, HoldsWhatShowsInDrawOrderWithGroupAlphaAndMasks) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {200, 200});
    panel.gameObject().AddComponent<Image>().SetColor({1, 0, 0, 1});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.gameObject().AddComponent<RectMask2D>();
    UiWorld::Box(panel, "Inside", {0.5f, 0.5f}, {50, 50}).gameObject().AddComponent<Image>();
    // Spans y 375 to 425 from the panel's middle, wholly above the mask edge at 100, so it is
    // dropped and not merely clipped.
    UiWorld::Box(panel, "MaskedAway", {0.5f, 0.5f}, {50, 50}, {0, 400}).gameObject().AddComponent<Image>();
    UiWorld::Box(canvas, "OffScreen", {0.5f, 0.5f}, {50, 50}, {2000, 0}).gameObject().AddComponent<Image>();
    UiWorld::Box(canvas, "Clear", {0.5f, 0.5f}, {50, 50}).gameObject().AddComponent<Image>().SetColor(Color::clear());
    RectTransform& popup = UiWorld::Box(canvas, "Popup", {0.5f, 0.5f}, {50, 50});
    popup.gameObject().AddComponent<Image>();
    popup.gameObject().AddComponent<Canvas>().SetOverrideSorting(true);

    std::vector<UiDrawItem> items;
    BuildDrawList(canvas, items);
    std::string names;
    for (const UiDrawItem& item : items) names += item.graphic->gameObject().name() + " ";
    ASSERT_EQ(items.size(), 2u) << names;
    EXPECT_EQ(items[0].graphic->gameObject().name(), "Panel");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.0f);
    EXPECT_EQ(items[1].graphic->gameObject().name(), "Inside");
    EXPECT_TRUE(items[1].clipped);
    EXPECT_NEAR(items[1].clip.width, 200, 1e-3f);
    EXPECT_NEAR(items[1].corners[0].x, -25, 1e-3f);  // canvas space: from the canvas's middle

    // The nested sorting canvas draws on its own.
    BuildDrawList(*popup.gameObject().GetComponent<Canvas>(), items);
    // The vector still held two items before this call, so a size of one also shows that a build
    // replaces the old contents.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic->gameObject().name(), "Popup");
}
