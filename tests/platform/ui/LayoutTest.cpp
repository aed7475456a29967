/*
 * Checks rectangle layout by comparing final screen corners with hand-computed pixels. The first
 * tests cover plain anchors, canvas scaling and what makes a rectangle dirty; the later ones cover
 * layout groups, size fitting and wrapped text. No test runs a layout pass itself: reading rect()
 * or the world corners brings stale layout up to date, so a change can be followed at once by a
 * check. Y grows upwards, and a default canvas has its middle at (640, 360).
 */
#include <gtest/gtest.h>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

namespace {

// The cast is unchecked, so the object must have been created with a RectTransform.
RectTransform& RT(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

// World corners as (xMin, yMin, xMax, yMax): on an overlay canvas, screen pixels.
Vector4 Screen(const RectTransform& rt) {
    // Corner 0 is the bottom left and corner 2 the top right; those two are enough for a rectangle
    // that is not rotated.
    Vector3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

void ExpectNear(Vector4 actual, Vector4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "component " << i;
}

}  // namespace

TEST(RectLayout, NestedAnchorsFollowTheirParentsWhenTheyResize) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();  // 1280 × 720
    // A 400 × 300 panel at the middle; inside it a header stretched along the top edge with
    // 10 px margins, and a badge pinned to the header's top-right corner by its own corner.
    RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {400, 300});
    RectTransform& header = RT(panel.gameObject().CreateChild<RectTransform>("Header"));
    // Anchoring to both ends of the top edge makes the width follow the parent: 400 - 10 - 10 =
    // 380. The offsets in y run from -60 to -10, so the height stays at 50.
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetOffsetMin({10, -60});
    header.SetOffsetMax({-10, -10});
    RectTransform& badge = RT(header.gameObject().CreateChild<RectTransform>("Badge"));
    badge.Place({1, 1}, {20, 20});
    // Changing the pivot keeps the anchored position of zero and shifts the rectangle instead,
    // which brings the badge's own corner onto the header's corner.
    badge.SetPivot({1, 1});

    // The middle (640, 360) minus and plus half the size (200, 150).
    ExpectNear(Screen(panel), {440, 210, 840, 510});
    ExpectNear(Screen(header), {450, 450, 830, 500});
    ExpectNear(Screen(badge), {810, 480, 830, 500});
    EXPECT_NEAR(header.rect().width, 380, 1e-3f);

    // The panel now spans x 340 to 940. The header keeps its margins of 10 and becomes 580 wide,
    // and the badge moves with the header's right edge to 930.
    panel.SetSizeDelta({600, 300});
    ExpectNear(Screen(header), {350, 450, 930, 500});
    ExpectNear(Screen(badge), {910, 480, 930, 500});
    // The header kept its offsets: its anchored position is what the template set.
    EXPECT_NEAR(header.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(header.offsetMax().y, -10, 1e-3f);
}

TEST(RectLayout, ScreenCanvasScalesToItsReferenceResolution) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    canvas.SetReferenceResolution({640, 360});
    // 1280 / 640 and 720 / 360 both give 2, so the two axes agree and no matching rule between
    // them comes into play.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    EXPECT_NEAR(canvas.rectTransform().rect().width, 640, 1e-3f);
    RectTransform& corner = UiWorld::Box(canvas, "Corner", {0, 0}, {100, 50});
    corner.SetPivot({0, 0});
    // 100 × 50 canvas units are 200 × 100 pixels from the bottom-left corner.
    ExpectNear(Screen(corner), {0, 0, 200, 100});
}

TEST(RectLayout, MovingARectangleOrItsWorldCanvasNeedsNoLayoutPass) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    canvas.SetRenderMode(RenderMode::WorldSpace);
    RectTransform& child = UiWorld::Box(canvas, "Child", {0.5f, 0.5f}, {10, 10});
    // Called for its side effect: it resolves the pending layout, so the rectangle starts out up
    // to date.
    child.rect();
    ASSERT_FALSE(child.layoutDirty());
    child.SetAnchoredPosition({30, 0});
    canvas.transform().SetPosition({5, 1, 2});
    EXPECT_FALSE(child.layoutDirty());
    // Unlike a move, a new size can change the layout below it, so it does mark the rectangle. The
    // next rect() call clears the mark again.
    child.SetSizeDelta({20, 10});
    EXPECT_TRUE(child.layoutDirty());
    child.rect();
    EXPECT_FALSE(child.layoutDirty());
}

TEST(LayoutGroups, VerticalGroupStacksActiveChildrenWithPaddingAndSpacing) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& list = UiWorld::Box(canvas, "List", {0.5f, 0.5f}, {200, 400});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({5, 5, 10, 10});
    group.SetSpacing(4);
    // Rows are stretched to the full inner width but keep their preferred heights, so the spare
    // room stays empty below them.
    group.SetChildForceExpand(true, false);
    RectTransform* rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = &RT(list.gameObject().CreateChild<RectTransform>("Row" + std::to_string(i)));
        // The preferred heights are 30, 40, 50 and 60.
        rows[i]->gameObject().AddComponent<LayoutElement>().SetPreferredHeight(30.0f + 10.0f * static_cast<float>(i));
    }
    rows[1]->gameObject().SetActive(false);                            // inactive: skipped
    rows[2]->gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);  // keeps its own place

    // List top is at 360 + 200 = 560 on screen; rows start 10 below it, 5 in from the left (540).
    ExpectNear(Screen(*rows[0]), {545, 520, 735, 550});
    // Row 0 ends at 520, and one spacing of 4 puts this row's top at 516, with 60 below it. The
    // two skipped rows add neither height nor spacing.
    ExpectNear(Screen(*rows[3]), {545, 456, 735, 516});

    // Row 1 takes its slot back from 516 to 476, which pushes row 3 down by 40 + 4 to a top of
    // 472.
    rows[1]->gameObject().SetActive(true);
    ExpectNear(Screen(*rows[1]), {545, 476, 735, 516});
    ExpectNear(Screen(*rows[3]), {545, 412, 735, 472});

    // Order follows the siblings.
    rows[3]->SetAsFirstSibling();
    ExpectNear(Screen(*rows[3]), {545, 490, 735, 550});
}

TEST(LayoutGroups, FitterGrowsTheContentAndHorizontalGroupSharesSpareRoomByFlexibility) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& content = UiWorld::Box(canvas, "Content", {0.5f, 1}, {300, 0});
    // Pinned by its top edge, so the content grows downwards when the fitter changes its height.
    content.SetPivot({0.5f, 1});
    content.gameObject().AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
    content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* lastRow = nullptr;
    for (int i = 0; i < 3; ++i) {
        lastRow = &RT(content.gameObject().CreateChild<RectTransform>("Row"));
        lastRow->gameObject().AddComponent<LayoutElement>().SetPreferredHeight(50);
    }
    EXPECT_NEAR(content.rect().height, 150, 1e-3f);

    // A row of two cells: fixed 100 and flexible 1 vs. flexible 3 take what is left.
    auto& row = lastRow->gameObject().AddComponent<HorizontalLayoutGroup>();
    // No forced expansion in width: otherwise A would claim a share of the spare room as well and
    // not stay at 100.
    row.SetChildForceExpand(false, true);
    RectTransform& a = RT(lastRow->gameObject().CreateChild<RectTransform>("A"));
    RectTransform& b = RT(lastRow->gameObject().CreateChild<RectTransform>("B"));
    RectTransform& c = RT(lastRow->gameObject().CreateChild<RectTransform>("C"));
    a.gameObject().AddComponent<LayoutElement>().SetPreferredWidth(100);
    b.gameObject().AddComponent<LayoutElement>().SetFlexibleWidth(1);
    c.gameObject().AddComponent<LayoutElement>().SetFlexibleWidth(3);
    EXPECT_NEAR(a.rect().width, 100, 1e-3f);
    // A takes 100 of the 300, and the remaining 200 is split 1 to 3, into 50 and 150.
    EXPECT_NEAR(b.rect().width, 50, 1e-3f);
    EXPECT_NEAR(c.rect().width, 150, 1e-3f);
    EXPECT_NEAR(Screen(c)[0] - Screen(a)[0], 150, 1e-3f);

    // A child added after the height was read must make the parent stale again: 3 × 50 + 25 = 175.
    // The third row still counts as 50 because its LayoutElement takes precedence over the group
    // placed on it.
    content.gameObject().CreateChild<RectTransform>("Row")->AddComponent<LayoutElement>().SetPreferredHeight(25);
    EXPECT_NEAR(content.rect().height, 175, 1e-3f);
}

TEST(LayoutGroups, GridFillsRowsFromTheTopLeft) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& grid = UiWorld::Box(canvas, "Grid", {0.5f, 0.5f}, {400, 400});
    auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g.SetCellSize({100, 50});
    g.SetSpacing({10, 5});
    g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    RectTransform* cells[5];
    for (auto& cell : cells) cell = &RT(grid.gameObject().CreateChild<RectTransform>("Cell"));
    // Grid top-left is (440, 560).
    ExpectNear(Screen(*cells[0]), {440, 510, 540, 560});
    ExpectNear(Screen(*cells[2]), {660, 510, 760, 560});
    // Index 4 is row 1, column 1: x = 440 + 110 = 550, and the top is 560 - 55 = 505.
    ExpectNear(Screen(*cells[4]), {550, 455, 650, 505});
    // Axis 1 is vertical. Five cells in three columns need two rows: 2 × 50 + 5 = 105.
    EXPECT_NEAR(g.preferredSize(1), 105, 1e-3f);
}

TEST(LayoutGroups, WrappedTextReportsTheHeightOfItsLinesAtItsWidth) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& box = UiWorld::Box(canvas, "Box", {0.5f, 0.5f}, {100, 0});
    box.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto& text = box.gameObject().AddComponent<Text>();
    text.SetFontSize(10);
    // Words of 5 letters are 27.5 wide at size 10; three fit in 100 with their spaces.
    text.SetText("aaaaa bbbbb ccccc ddddd eeeee");
    const float line = TextMetrics::measurer().LineHeight(10);
    // Three words take 3 × 27.5 + 2 × 3 = 88.5; a fourth would need 119, so it starts the second
    // line.
    EXPECT_NEAR(box.rect().height, 2 * line, 1e-3f);
    ASSERT_EQ(text.layout().lines().size(), 2u);
    // New text must reach the fitter on the same object, so the box shrinks back to one line.
    text.SetText("aaaaa");
    EXPECT_NEAR(box.rect().height, line, 1e-3f);
}
