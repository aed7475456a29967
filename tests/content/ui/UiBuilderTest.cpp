// The themed builders, headless: what they wire up, how their colours follow the theme, and how
// the built widgets answer taps.
#include <gtest/gtest.h>

#include "content/ui/UiBuilder.h"
#include "content/ui/UiSprites.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "support/World.h"

using namespace qx::content;
using namespace qx::platform;

namespace {

// The cast is unchecked, so this is only for objects whose transform really is a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Every TEST_P below runs once for each style, with a new world and event system each time.
class Builders : public ::testing::TestWithParam<UiStyle> {
protected:
    void SetUp() override { EventSystem::Install(world_.engine()); }
    // The scene takes over the canvas and the reference stays usable. Each call makes another
    // canvas, so tests that need it again keep the reference.
    GameObject& LiveCanvas() { return *GameObject::Attach(UiBuilder::MakeCanvas(GetParam())); }
    // Fails the test when the driver cannot reach the object, for instance when something covers
    // it. The frame afterwards lets the widgets react.
    void Tap(GameObject& go) {
        std::string error;
        EXPECT_TRUE(UiDriver::Tap(go, &error)) << error;
        world_.Frame();
    }

    // A press and release at the middle of something that does not take taps itself.
    void TapMiddleOf(GameObject& go) {
        Vector3 c[4];
        Rt(go).GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (0, 0) and (100,
        // 40) give (50, 20).
        const Vector3 middle = (c[0] + c[2]) * 0.5f;
        Canvas& canvas = *go.GetComponentInParent<Canvas>();
        EventSystem& events = *EventSystem::Current();
        // Sends the press to a point of the canvas and not to the object, so whatever takes taps
        // there receives it.
        events.SimulatePress(canvas, middle);
        events.SimulateRelease(canvas, middle);
        world_.Frame();
    }

    // As a member it is built before SetUp runs, which needs its engine.
    qx::test::World world_;
};

INSTANTIATE_TEST_SUITE_P(Styles, Builders, ::testing::Values(UiStyle::Menu, UiStyle::Desktop));

TEST_P(Builders, ControlsTakeTheThemesColoursWhetherBuiltLiveOrDetached) {
    UiBuilder ui(GetParam());
    const Theme& theme = ui.theme();
    // Live: the canvas is in the scene as the button is added.
    GameObject& live = LiveCanvas();
    Button& liveButton = ui.AddButton(live, "Play");
    // Detached: built first, put in the scene afterwards.
    auto detached = UiBuilder::MakeCanvas(GetParam(), "Later");
    Button& laterButton = ui.AddButton(*detached, "Play");
    // Only ownership moves to the scene; the button's reference still points to the same object.
    GameObject::Attach(std::move(detached));
    for (Button* b : {&liveButton, &laterButton}) {
        // No frame has run since the buttons were built, so the colours must be right at once,
        // without waiting for a fade.
        EXPECT_EQ(b->targetGraphic()->drawColor(), theme.colors.accent);
        EXPECT_EQ(b->GetComponentInChildren<Text>()->color(), theme.colors.accentText);
        EXPECT_EQ(b->gameObject().layer(), Layers::kUI);
    }
}

TEST_P(Builders, ADisabledButtonFadesItsLabelAsWellAsItsBackground) {
    UiBuilder ui(GetParam());
    Button& button = ui.AddButton(LiveCanvas(), "Upload", ButtonRole::Secondary);
    Text& label = *button.GetComponentInChildren<Text>();
    button.SetInteractable(false);
    // Half a second gives the colour fade time to finish before the alpha is read.
    world_.Advance(0.5);
    // The button's target graphic is its background, so the label needs wiring of its own to fade
    // with it.
    EXPECT_LT(label.drawColor().a, 0.5f);
    EXPECT_LT(button.targetGraphic()->drawColor().a, 0.5f);
    button.SetInteractable(true);
    world_.Advance(0.5);
    EXPECT_FLOAT_EQ(label.drawColor().a, 1.0f);
}

TEST_P(Builders, EveryControlIsWiredToItsParts) {
    UiBuilder ui(GetParam());
    GameObject& canvas = LiveCanvas();
    GameObject& column = ui.AddColumn(canvas);
    // A fixed size gives the controls a known space to be laid out in.
    UiBuilder::SetSize(column, 600, 700);

    Toggle& toggle = ui.AddToggle(column, "Sound", true);
    ASSERT_NE(toggle.graphic(), nullptr);
    EXPECT_TRUE(toggle.isOn());
    Slider& slider = ui.AddSlider(column, 0, 10, 4);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    InputField& field = ui.AddInputField(column, "Name", InputField::ContentType::Password);
    ASSERT_NE(field.textComponent(), nullptr);
    ASSERT_NE(field.placeholder(), nullptr);
    EXPECT_TRUE(field.placeholder()->enabled()) << "shown while nothing is typed";
    Dropdown& dropdown = ui.AddDropdown(column, {"Low", "High"}, 1);
    ASSERT_NE(dropdown.captionText(), nullptr);
    EXPECT_EQ(dropdown.captionText()->text(), "High");
    UiProgressBar bar = ui.AddProgressBar(column, 0.25f);
    // Layout happens in the frame; the rectangles are read only after it.
    world_.Frame();
    EXPECT_NEAR(bar.fill->rect().width, Rt(*bar.root).rect().width * 0.25f, 0.5f);
    // Progress above 1 is held at 1, so 2.0 fills the bar exactly and does not run past its end.
    UiBuilder::SetProgress(bar, 2.0f);
    world_.Frame();
    EXPECT_NEAR(bar.fill->rect().width, Rt(*bar.root).rect().width, 0.5f) << "kept to the bar";

    // The slider's handle moves with its value; its fill ends under the handle's middle.
    Vector3 handle[4], fill[4];
    Rt(*slider.gameObject().Find("Handle Slide Area/Handle")).GetWorldCorners(handle);
    Rt(*slider.gameObject().Find("Fill Area/Fill")).GetWorldCorners(fill);
    // Corner 2 of the fill is on its right edge, and the mean of the handle's corners 0 and 2 is
    // its middle. At 4 on a scale of 0 to 10 both should sit at the same x.
    EXPECT_NEAR((handle[0].x + handle[2].x) * 0.5f, fill[2].x, 0.5f);

    // Labels never take the taps of their controls.
    for (Text* t : canvas.GetComponentsInChildren<Text>()) EXPECT_FALSE(t->raycastTarget()) << t->gameObject().name();
}

TEST_P(Builders, TappingWhatWasBuiltWorksTheControls) {
    UiBuilder ui(GetParam());
    GameObject& canvas = LiveCanvas();
    GameObject& column = ui.AddColumn(canvas);
    // Sizes the column by its controls, so each gets a place where it can be tapped.
    UiBuilder::FitToContent(column);
    int clicks = 0;
    ui.AddButton(column, "Go").onClick.AddListener([&] { ++clicks; });
    Toggle& toggle = ui.AddToggle(column, "Invert");
    UiTabRow tabs = ui.AddTabRow(column, {"One", "Two", "Three"});
    InputField& field = ui.AddInputField(column, "Type here");
    world_.Frame();

    Tap(*column.Find("Go"));
    EXPECT_EQ(clicks, 1);
    // Labels do not take taps, so the press is aimed at the label's spot and has to arrive at the
    // toggle. The toggle was added without a state and starts off, so one tap turns it on.
    TapMiddleOf(*toggle.gameObject().Find("Label"));
    EXPECT_TRUE(toggle.isOn()) << "the row's label is part of the toggle";
    ASSERT_EQ(tabs.tabs.size(), 3u);
    EXPECT_TRUE(tabs.tabs[0]->isOn());
    Tap(tabs.tabs[2]->gameObject());
    // The first tab is on from the start, and choosing the third must switch it off: one tab at a
    // time.
    EXPECT_FALSE(tabs.tabs[0]->isOn());
    EXPECT_TRUE(tabs.tabs[2]->isOn());
    Tap(field.gameObject());
    EXPECT_TRUE(field.isFocused());
}

TEST_P(Builders, ADialogTakesEveryTapThatMissesItAndSizesToItsMessage) {
    UiBuilder ui(GetParam());
    GameObject& canvas = LiveCanvas();
    int behind = 0, confirmed = 0;
    // Added before the dialog, so that the dialog lies on top of it.
    Button& under = ui.AddButton(canvas, "Behind");
    under.onClick.AddListener([&] { ++behind; });
    UiDialog dialog = ui.AddDialog(canvas, "Quit?", "Unsaved changes to the room will be lost.");
    ui.AddDialogButton(dialog, "Stay", ButtonRole::Secondary);
    ui.AddDialogButton(dialog, "Quit", ButtonRole::Danger).onClick.AddListener([&] { ++confirmed; });
    world_.Frame();

    std::string error;
    // Calls the driver directly, since the Tap helper would count the refused tap as a failure.
    EXPECT_FALSE(UiDriver::Tap(under.gameObject(), &error)) << "covered by the scrim";
    EXPECT_EQ(behind, 0);
    Tap(*dialog.buttons->Find("Quit"));
    EXPECT_EQ(confirmed, 1);

    // Read before the text changes, as the measure for the taller frame.
    const float shortHeight = Rt(*dialog.frame).rect().height;
    // Two of the 600 characters become spaces, leaving words of 100, 199 and 299 letters. The text
    // is far longer than the first message and has places to wrap.
    dialog.message->SetText(std::string(600, 'x').replace(100, 1, " ").replace(300, 1, " "));
    world_.Frame();
    EXPECT_GT(Rt(*dialog.frame).rect().height, shortHeight) << "a longer message makes a taller dialog";
}

TEST_P(Builders, AWindowsContentLiesUnderItsTitleBarInsideItsPadding) {
    UiBuilder ui(GetParam());
    const UiMetrics& m = ui.theme().metrics;
    GameObject& canvas = LiveCanvas();
    UiWindow window = ui.AddWindow(canvas, "Terminal", {500, 300});
    ASSERT_NE(window.close, nullptr);
    EXPECT_EQ(window.title->text(), "Terminal");
    const Rect frame = Rt(*window.root).rect();
    const Rect content = Rt(*window.content).rect();
    // Padding comes off both sides, and the title bar off the height only. With a padding of 10
    // and a bar of 30, the content would be 480 by 250.
    EXPECT_FLOAT_EQ(content.width, 500 - 2 * m.padding);
    EXPECT_FLOAT_EQ(content.height, 300 - 2 * m.padding - m.titleBarHeight);
    EXPECT_FLOAT_EQ(frame.width, 500);
    // The last argument leaves out the close button, and the pointer for it is then null.
    EXPECT_FALSE(ui.AddWindow(canvas, "Boot", {200, 100}, false).close);
}

TEST_P(Builders, AScrollListsRowsScrollInsideItsMaskedViewport) {
    UiBuilder ui(GetParam());
    GameObject& canvas = LiveCanvas();
    UiScrollList list = ui.AddScrollList(canvas);
    // Much lower than thirty rows, so there is something to scroll.
    UiBuilder::SetSize(*list.root, 300, 200);
    for (int i = 0; i < 30; ++i) ui.AddListRow(list, "File " + std::to_string(i));
    world_.Frame();
    // Strictly more than the bare rows: the list adds some space of its own.
    EXPECT_GT(Rt(*list.content).rect().height, 30 * ui.theme().metrics.rowHeight) << "the content grows with its rows";
    EXPECT_NE(list.scroll->viewport().GetComponent<RectMask2D>(), nullptr);
    // Position 0 is the bottom end of the list, where the last row is.
    list.scroll->SetVerticalNormalizedPosition(0);
    world_.Frame();
    // The driver finds only what can be reached on screen, so a row clipped by the viewport's mask
    // counts as absent.
    EXPECT_NE(UiDriver::FindClickable({canvas.GetComponent<Canvas>()}, "File 29"), nullptr) << "the last row scrolled into view";
    EXPECT_EQ(UiDriver::FindClickable({canvas.GetComponent<Canvas>()}, "File 0"), nullptr) << "and the first out of it";
}

TEST(Theme, EachStyleHasShadesThatShowAndDistinctRoles) {
    for (UiStyle style : {UiStyle::Menu, UiStyle::Desktop}) {
        const Theme& t = Theme::Get(style);
        for (ButtonRole role : {ButtonRole::Primary, ButtonRole::Secondary, ButtonRole::Danger}) {
            const auto b = t.Button(role);
            EXPECT_NE(b.highlightedColor, b.normalColor);
            // Compared with the highlighted shade and not the normal one, because a pointer press
            // starts from a button that is already highlighted.
            EXPECT_NE(b.pressedColor, b.highlightedColor);
            EXPECT_LT(b.disabledColor.a, b.normalColor.a);
        }
        EXPECT_EQ(t.Button(ButtonRole::Flat).normalColor.a, 0) << "flat buttons show only when pointed at";
        EXPECT_NE(t.Button(ButtonRole::Primary).normalColor, t.Button(ButtonRole::Danger).normalColor);
    }
    // The desktop is light and its text dark; the menus the other way round.
    const auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
    EXPECT_GT(brightness(Theme::Get(UiStyle::Desktop).colors.panel), 0.9f);
    EXPECT_LT(brightness(Theme::Get(UiStyle::Desktop).colors.text), 0.3f);
    EXPECT_LT(brightness(Theme::Get(UiStyle::Menu).colors.panel), 0.2f);
    EXPECT_GT(brightness(Theme::Get(UiStyle::Menu).colors.text), 0.85f);
    EXPECT_EQ(Theme::Get(UiStyle::Desktop).metrics.referenceResolution, Vector2(1024, 768));
}

TEST(UiSprites, ShapesAreSoftEdgedWhitePicturesMadeOnce) {
    auto rounded = UiSprites::RoundedRect(10);
    // Compares the pointers: asking for the same radius again must return the sprite already made.
    EXPECT_EQ(UiSprites::RoundedRect(10), rounded) << "shared";
    const Texture2D& t = *rounded->texture;
    // A radius of 10 units at two pixels each gives a border of 20 on all four sides, which keeps
    // the corners out of the stretched middle.
    EXPECT_EQ(rounded->border, Vector4(20)) << "two pixels a unit";
    EXPECT_EQ(t.GetPixel32(0, 0).a, 0) << "the corner is cut";
    EXPECT_EQ(t.GetPixel32(t.width() / 2, t.height() / 2).a, 255);
    EXPECT_EQ(t.GetPixel32(t.width() / 2, 0).a, 255) << "straight edges reach the picture's edge";
    EXPECT_EQ(t.GetPixel32(t.width() / 2, t.height() / 2).r, 255);

    auto ring = UiSprites::Outline(10, 1);
    EXPECT_EQ(ring->texture->GetPixel32(ring->texture->width() / 2, ring->texture->height() / 2).a, 0) << "hollow";
    // Nearly opaque is enough here, since the line's soft edge may take a little off its alpha.
    EXPECT_GT(ring->texture->GetPixel32(ring->texture->width() / 2, 0).a, 200);

    auto shadow = UiSprites::Shadow(8, 10);
    const Texture2D& s = *shadow->texture;
    EXPECT_LT(s.GetPixel32(s.width() / 2, 0).a, 8) << "fades out at the edge";
    EXPECT_EQ(s.GetPixel32(s.width() / 2, s.height() / 2).a, 255);

    auto top = UiSprites::RoundedTop(6);
    // Rows count from the bottom, so height - 1 is the top row and 0 the lowest.
    EXPECT_EQ(top->texture->GetPixel32(0, top->texture->height() - 1).a, 0) << "rounded at the top";
    EXPECT_EQ(top->texture->GetPixel32(0, 0).a, 255) << "square at the bottom";

    auto check = UiSprites::CheckedBox(4);
    const Texture2D& c = *check->texture;
    // The point, given as fractions of the picture, lies on the tick. It is see-through there,
    // while the spot near the top edge checked next is solid box.
    EXPECT_LT(c.GetPixel32(static_cast<int>(c.width() * 0.43f), static_cast<int>(c.height() * 0.34f)).a, 60) << "the tick is cut out";
    EXPECT_EQ(c.GetPixel32(c.width() / 2, c.height() - 4).a, 255);
    EXPECT_NE(UiSprites::Icon(UiIcon::Close), UiSprites::Icon(UiIcon::Check));
}

}  // namespace
