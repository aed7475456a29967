// The interface's drawing set-up and the caret's place, headless: the approximate text measure
// makes every number here the same on every machine.
#include <gtest/gtest.h>

#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/render/UiRenderPass.h"
#include "platform/ui/render/UiRendering.h"
#include "platform/ui/render/detail/Caret.h"
#include "support/World.h"

using namespace qx::platform;

namespace {

TEST(UiRendering, InstallingTwiceAddsOnePassThatAHeadlessFrameNeverRuns) {
    qx::test::World world;
    UiRenderPass& pass = InstallUiRendering(world.engine());
    // The second call has to find the pass the first one added and return that same object.
    EXPECT_EQ(&InstallUiRendering(world.engine()), &pass);
    EXPECT_EQ(RenderWorld::Of(world.engine()).passes().size(), 1u);
    // A canvas with an image on it gives the pass something to draw, so a count of 0 means that it
    // did not run, not that the scene was empty.
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    go->CreateChild<RectTransform>("Panel")->AddComponent<Image>();
    world.Advance(0.1);
    EXPECT_EQ(pass.lastStats().canvases, 0) << "no drawing back end: nothing drawn";
}

TEST(UiRendering, FontMetricsAreTurnedOnAndOffForTheWholeProcess) {
    // The setting belongs to the process, not to a world, so this stops the test at once if
    // something earlier left it on.
    ASSERT_FALSE(fontTextMetricsInUse()) << "headless runs keep the approximation";
    const std::uint32_t before = TextMetrics::generation();
    UseFontTextMetrics(true);
    EXPECT_TRUE(fontTextMetricsInUse());
    EXPECT_NE(TextMetrics::generation(), before) << "every text measures again";
    // A null cast shows that the measurer in use is of another type than the approximate one.
    EXPECT_EQ(dynamic_cast<const ApproximateTextMeasurer*>(&TextMetrics::measurer()), nullptr);
    // Needed beyond this test: left on, later tests in the same process would measure with fonts
    // and their numbers would no longer be fixed.
    UseFontTextMetrics(false);
    EXPECT_FALSE(fontTextMetricsInUse());
    EXPECT_NE(dynamic_cast<const ApproximateTextMeasurer*>(&TextMetrics::measurer()), nullptr);
}

// Sets up a 200 × 60 field whose label fills it, and works out expected caret places from the same
// text measurer the layout uses. Tests set the text, start the edit and then ask for the caret's
// rectangle at an index.
class Caret : public ::testing::Test {
protected:
    void SetUp() override {
        EventSystem::Install(world_.engine());
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = canvas->CreateChild<RectTransform>("Field");
        static_cast<RectTransform&>(go->transform()).SetSizeDelta({200, 60});
        go->AddComponent<Image>();
        field_ = &go->AddComponent<InputField>();
        GameObject* labelObject = go->CreateChild<RectTransform>("Text");
        static_cast<RectTransform&>(labelObject->transform()).Stretch();
        label_ = &labelObject->AddComponent<Text>();
        // The same size 10 is written out in Advance and in the LineHeight calls of the tests;
        // they must change together.
        label_->SetFontSize(10);
        field_->SetTextComponent(label_);
    }
    // Really moves the field's caret, so call it only when the current caret or selection is no
    // longer needed. The rectangle comes back by value, so two calls in one expectation do not
    // disturb each other.
    Rect At(std::size_t caret) {
        field_->SetCaretPosition(caret);
        return detail::CaretRect(*field_, *label_, 1);
    }
    static float Advance(char32_t c) { return TextMetrics::measurer().Advance(c, 10, false, false); }

    qx::test::World world_;
    InputField* field_ = nullptr;
    Text* label_ = nullptr;
};

TEST_F(Caret, StandsBetweenTheCharactersTheLayoutPlaced) {
    field_->SetText("ab cd");
    field_->ActivateInputField();
    const Rect rect = label_->rectTransform().rect();
    // The caret has a width of its own, so its centre is what gets compared with the boundary
    // between two characters.
    EXPECT_FLOAT_EQ(At(0).center().x, rect.xMin());
    EXPECT_FLOAT_EQ(At(2).center().x, rect.xMin() + Advance('a') + Advance('b'));
    EXPECT_FLOAT_EQ(At(5).center().x, rect.xMin() + label_->preferredWidth()) << "at the end";
    const float lineHeight = TextMetrics::measurer().LineHeight(10);
    EXPECT_NEAR(At(0).yMax(), rect.yMax(), lineHeight * 0.1f) << "on the first line, under the top";
    EXPECT_GT(At(0).height, lineHeight * 0.7f);
}

TEST_F(Caret, GoesToTheNextLineAfterALineFeedAndAtAWrap) {
    field_->SetLineType(InputField::LineType::MultiLineNewline);
    // The feeds are characters 2 and 3. Caret 2 stands before the first, caret 3 between the two,
    // on the empty line, and caret 6 after the "d", two lines below the start.
    field_->SetText("ab\n\ncd");
    field_->ActivateInputField();
    const Rect rect = label_->rectTransform().rect();
    const float lineHeight = TextMetrics::measurer().LineHeight(10);
    EXPECT_FLOAT_EQ(At(2).center().x, rect.xMin() + Advance('a') + Advance('b')) << "before the feed: end of line one";
    EXPECT_NEAR(At(3).yMax(), At(0).yMax() - lineHeight, 1e-3f) << "after it: the empty second line";
    EXPECT_FLOAT_EQ(At(3).center().x, rect.xMin());
    EXPECT_NEAR(At(6).yMax(), At(0).yMax() - 2 * lineHeight, 1e-3f);

    // Wrapped: the caret right at the break starts the next line.
    static_cast<RectTransform&>(label_->transform()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With both anchors at one point the size delta is the actual size, so the label is exactly
    // three letters wide and six letters wrap into two lines of three.
    static_cast<RectTransform&>(label_->transform()).SetSizeDelta({Advance('a') * 3, 60});
    field_->SetText("aaaaaa");
    // Read again, because resizing the label moved its left edge.
    const Rect narrow = label_->rectTransform().rect();
    ASSERT_EQ(label_->layout().lines().size(), 2u);
    // Index 3 is both the end of line one and the start of line two; no feed tells them apart, and
    // the second line wins.
    EXPECT_FLOAT_EQ(At(3).center().x, narrow.xMin());
    EXPECT_NEAR(At(3).yMax(), At(0).yMax() - lineHeight, 1e-3f);
}

TEST_F(Caret, WithNothingTypedItSitsWhereTheFirstCharacterWouldGo) {
    field_->ActivateInputField();
    const Rect rect = label_->rectTransform().rect();
    // With no characters to measure, the alignment alone decides the place: the middle of the
    // label here, its right edge for UpperRight below.
    label_->SetAlignment(TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(At(0).center().x, rect.center().x);
    EXPECT_NEAR(At(0).center().y, rect.center().y, 1e-3f);
    label_->SetAlignment(TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(At(0).center().x, rect.xMax());
}

TEST_F(Caret, TheSelectionIsHighlightedLineByLineAFullLineTall) {
    field_->SetLineType(InputField::LineType::MultiLineNewline);
    field_->SetText("ab\n\ncd");
    field_->ActivateInputField();
    const Rect rect = label_->rectTransform().rect();
    const float lineHeight = TextMetrics::measurer().LineHeight(10);
    std::vector<Rect> rects;
    detail::SelectionRects(*field_, *label_, rects);
    EXPECT_TRUE(rects.empty()) << "nothing selected";

    // From after the "a" to the end: the rest of line one, a sliver for the empty line, all of "cd".
    field_->SetCaretPosition(1);
    KeyboardEvent right;
    right.key = KeyCode::Right;
    right.shift = true;
    // Five steps from 1 bring the caret to 6 and leave the anchor at 1, which selects "b", both
    // feeds, "c" and "d".
    for (int i = 0; i < 5; ++i) field_->OnKeyboard(right);
    detail::SelectionRects(*field_, *label_, rects);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0].xMin(), rect.xMin() + Advance('a'));
    // The line feed is selected too but adds no width: the highlight ends at the right edge of the
    // "b".
    EXPECT_FLOAT_EQ(rects[0].xMax(), rect.xMin() + Advance('a') + Advance('b'));
    // At moves the caret, which does no harm here because the rectangles have already been
    // collected.
    EXPECT_NEAR(rects[0].yMax(), At(0).yMax(), lineHeight * 0.1f);
    EXPECT_FLOAT_EQ(rects[0].height, lineHeight);
    EXPECT_FLOAT_EQ(rects[1].xMin(), rect.xMin());
    // Only a positive width is asked for, since an empty line has no character to take one from.
    EXPECT_GT(rects[1].width, 0);
    EXPECT_NEAR(rects[1].yMax(), rects[0].yMax() - lineHeight, 1e-3f);
    EXPECT_FLOAT_EQ(rects[2].xMax(), rect.xMin() + Advance('c') + Advance('d'));
}

// One cycle lasts a second, so 1.01 falls at 0.01 of the next one and shows again. The times keep
// clear of the exact switching points.
TEST(CaretBlink, ShowsHalfASecondThenHidesHalfASecond) {
    EXPECT_TRUE(detail::CaretShows(0.0));
    EXPECT_TRUE(detail::CaretShows(0.49));
    EXPECT_FALSE(detail::CaretShows(0.51));
    EXPECT_FALSE(detail::CaretShows(0.99));
    EXPECT_TRUE(detail::CaretShows(1.01));
}

}  // namespace
