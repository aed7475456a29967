/*
 * Drives pointer, wheel and key input through small UI trees and checks which object reacts. Some
 * tests call the event system's Simulate functions directly, which deliver at once; others go
 * through UiDriver, or push raw input into Input::state() and run frames until it is consumed.
 * Results are read from click counters, a shared event log, the scroll position or the current
 * selection. Positions are taken from the laid-out elements, so a tap follows an element that a
 * test has moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

namespace {

// Logs the pointer events an object gets.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    // Not owned: the vector must outlive the recorder, and Note dereferences it without a check,
    // so a recorder needs a real log before its first event.
    std::vector<std::string>* log = nullptr;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

// Taps the middle of a component's rectangle on a canvas, as a finger would.
void TapAt(UiWorld& world, Canvas& canvas, Vector2 point) {
    // Press and release share one point, so the release lands on the pressed element and counts as
    // a click. The canvas argument does not restrict the hit: a tap given the front canvas can
    // still reach a button on the one behind.
    world.events().SimulatePress(canvas, Vector3(point, 0));
    world.events().SimulateRelease(canvas, Vector3(point, 0));
}

}  // namespace

TEST(HitTesting, TouchesReachOnlyWhatShowsOnTopAndTakesThem) {
    struct Case {
        const char* name;
        // Runs after the button and its listener exist and just before the tap, so a case changes
        // one thing in an otherwise clickable scene.
        std::function<void(UiWorld&, Button& target, Canvas& canvas)> setup;
        int clicks;
    };
    const Case cases[] = {
        {"visible", [](UiWorld&, Button&, Canvas&) {}, 1},
        {"hidden", [](UiWorld&, Button& b, Canvas&) { b.gameObject().SetActive(false); }, 0},
        {"not interactable", [](UiWorld&, Button& b, Canvas&) { b.SetInteractable(false); }, 0},
        {"group not interactable",
         [](UiWorld&, Button& b, Canvas&) { b.gameObject().parent()->AddComponent<CanvasGroup>().SetInteractable(false); }, 0},
        {"group lets touches through",
         [](UiWorld&, Button& b, Canvas&) { b.gameObject().parent()->AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, 0},
        {"covered by a higher canvas",
         [](UiWorld& w, Button&, Canvas&) {
             // A separate canvas with order 5 is hit before the button's canvas, whatever the
             // order of creation. The case with -5 is the mirror image, where the button wins.
             Canvas& top = w.MakeCanvas("Top", 5);
             UiWorld::Box(top, "Cover", {0.5f, 0.5f}, {400, 400}).gameObject().AddComponent<Image>();
         },
         0},
        {"under a lower canvas",
         [](UiWorld& w, Button&, Canvas&) {
             Canvas& below = w.MakeCanvas("Below", -5);
             UiWorld::Box(below, "Under", {0.5f, 0.5f}, {400, 400}).gameObject().AddComponent<Image>();
         },
         1},
        {"covered by a later sibling",
         [](UiWorld&, Button& b, Canvas&) {
             // Added to the button's own parent after the button, so it draws above it. At 400 by
             // 400 it covers the whole 300 by 300 panel.
             UiWorld::Box(*b.gameObject().parent(), "Cover", {0.5f, 0.5f}, {400, 400}).gameObject().AddComponent<Image>();
         },
         0},
        {"cover that is no raycast target",
         [](UiWorld&, Button& b, Canvas&) {
             // The same cover as in the case before, except that it opts out of raycasts; the tap
             // therefore falls through to the button although the image is drawn over it.
             auto& img = UiWorld::Box(*b.gameObject().parent(), "Glass", {0.5f, 0.5f}, {400, 400}).gameObject().AddComponent<Image>();
             img.SetRaycastTarget(false);
         },
         1},
        {"moved but not masked", [](UiWorld&, Button& b, Canvas&) { static_cast<RectTransform&>(b.transform()).SetAnchoredPosition({0, 300}); }, 1},
        {"masked away",
         [](UiWorld&, Button& b, Canvas&) {
             // The panel's half height is 150, so a button moved up by 300 lies outside the mask.
             // The previous case makes the same move without a mask and still gets its click,
             // which pins the difference on the mask.
             b.gameObject().parent()->AddComponent<RectMask2D>();
             static_cast<RectTransform&>(b.transform()).SetAnchoredPosition({0, 300});
         },
         0},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps covers, groups and masks from leaking into the next one.
        UiWorld world;
        Canvas& canvas = world.MakeCanvas();
        RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {300, 300});
        Button& button = UiWorld::MakeButton(panel, "OK", {0, 0});
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        c.setup(world, button, canvas);
        // The centre is read after setup, so the moved buttons are tapped where they are now and
        // not where they were made.
        TapAt(world, canvas, UiWorld::Center(button));
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(HitTesting, GroupThatLetsTouchesThroughShowsWhatIsBehindIt) {
    UiWorld world;
    Canvas& back = world.MakeCanvas("Back", 0);
    Button& behind = UiWorld::MakeButton(back, "Behind", {0, 0});
    Canvas& front = world.MakeCanvas("Front", 1);
    Button& ahead = UiWorld::MakeButton(front, "Ahead", {0, 0});
    int behindClicks = 0, aheadClicks = 0;
    behind.onClick.AddListener([&] { ++behindClicks; });
    ahead.onClick.AddListener([&] { ++aheadClicks; });
    // Both buttons sit at the middle of their canvases, so this one point lies over both of them.
    Vector2 point = UiWorld::Center(ahead);

    TapAt(world, front, point);
    EXPECT_EQ(aheadClicks, 1);
    // From here the front button no longer takes touches. Its count must stay at 1 while the
    // second tap raises the count of the button behind.
    front.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    TapAt(world, front, point);
    EXPECT_EQ(aheadClicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

TEST(Pointer, EventsComeInOrderAndReleaseOffTheElementIsNoClick) {
    // Declared before the world so that it is destroyed after it: the recorders in the world hold
    // its address.
    std::vector<std::string> log;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    // A spans x -150 to -50 and B spans 50 to 150, so a move from one centre to the other truly
    // leaves A.
    RectTransform& a = UiWorld::Box(canvas, "A", {0.5f, 0.5f}, {100, 100}, {-100, 0});
    // The image gives the raycast something to hit; the recorder has no graphic of its own.
    a.gameObject().AddComponent<Image>();
    a.gameObject().AddComponent<Recorder>(&log);
    RectTransform& b = UiWorld::Box(canvas, "B", {0.5f, 0.5f}, {100, 100}, {100, 0});
    b.gameObject().AddComponent<Image>();
    b.gameObject().AddComponent<Recorder>(&log);
    Vector3 pa(UiWorld::Center(a), 0), pb(UiWorld::Center(b), 0);

    world.events().SimulatePress(canvas, pa);
    world.events().SimulateRelease(canvas, pa);
    // The exit after the click comes from the release: a lifted finger no longer hovers over
    // anything.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));

    log.clear();
    world.events().SimulatePress(canvas, pa);
    world.events().SimulateMove(canvas, pb);
    world.events().SimulateRelease(canvas, pb);
    // The up event goes to A, which took the press, even though the finger is over B by then.
    // Press and release targets differ, so neither gets a click.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST(Pointer, AShortWobbleIsATapButADragScrollsInsteadOfClicking) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& view = UiWorld::Box(canvas, "View", {0.5f, 0.5f}, {200, 200});
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag left it, so the exact offsets below hold.
    scroll.inertia = false;
    RectTransform& content = UiWorld::Box(view, "Content", {0.5f, 1}, {200, 1000});
    // With anchor and pivot both at the top, an anchored y of 0 means scrolled to the top and
    // positive y means scrolled down. The range is 1000 - 200 = 800.
    content.SetPivot({0.5f, 1});
    scroll.SetContent(&content);
    Button& row = UiWorld::MakeButton(content, "Row", {0, 0}, {200, 40});
    // Puts the row 100 below the content's top, inside the 200 tall view, so that the drags can
    // start on it.
    static_cast<RectTransform&>(row.transform()).Place({0.5f, 1}, {200, 40}, {0, -100});
    int clicks = 0;
    row.onClick.AddListener([&] { ++clicks; });

    ASSERT_TRUE(UiDriver::Drag(row.gameObject(), {0, 6}));  // under the 10 px threshold
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);

    // The content follows the finger from where the drag began (the first of five 12 px steps).
    ASSERT_TRUE(UiDriver::Drag(row.gameObject(), {0, 60}));
    EXPECT_EQ(clicks, 1);
    // The first step of 12 crosses the threshold and starts the drag without moving the content;
    // the other four give 4 × 12 = 48.
    EXPECT_NEAR(content.anchoredPosition().y, 48, 1e-3f);
    // The normalized position is 1 at the top and 0 at the bottom, so 48 of 800 gives 0.94.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 48.0f / 800.0f, 1e-4f);

    // Dragging past the end stops there (clamped).
    ASSERT_TRUE(UiDriver::Drag(view.gameObject(), {0, -500}));
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);
}

TEST(Pointer, TheWheelScrollsWhatIsUnderTheMouseAndPositionsCanBeSet) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& view = UiWorld::Box(canvas, "View", {0.5f, 0.5f}, {200, 200});
    view.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.movementType = ScrollRect::MovementType::Clamped;
    RectTransform& content = UiWorld::Box(view, "Content", {0.5f, 1}, {200, 600});
    content.SetPivot({0.5f, 1});
    scroll.SetContent(&content);
    std::vector<Vector2> reported;
    scroll.onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    // Settles the layout before any input. Neither this frame nor the setup may report a position,
    // since exactly one report is expected after the wheel turns.
    world.Frame();

    // The wheel goes to what lies under the mouse, so the position has to be known before the
    // scroll is processed.
    Input::state().PushMousePosition(UiWorld::Center(view));
    Input::state().PushMouseScroll({0, -3});  // three steps down
    world.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 3 * scroll.scrollSensitivity, 1e-3f);
    ASSERT_EQ(reported.size(), 1u);
    // The range is 600 - 200 = 400. Three steps move 60, which ties this line to a sensitivity of
    // 20, unlike the check above that reads the field.
    EXPECT_NEAR(reported[0].y, 1 - 60.0f / 400.0f, 1e-4f);

    scroll.SetVerticalNormalizedPosition(0);  // the bottom
    EXPECT_NEAR(content.anchoredPosition().y, 400, 1e-3f);
    // The mouse position pushed earlier still applies, so the wheel reaches the same view.
    Input::state().PushMouseScroll({0, -5});
    world.Frame();
    EXPECT_NEAR(content.anchoredPosition().y, 400, 1e-3f);  // no further than the end
}

TEST(Pointer, RealTouchesTakeAFrameForEachChange) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    Button& button = UiWorld::MakeButton(canvas, "Go", {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // Queues a press and a release. They are taken one per frame, so that a quick tap is not lost
    // within a single frame.
    Input::state().Tap(UiWorld::Center(button));
    world.Frame();
    EXPECT_EQ(clicks, 0);  // down this frame
    EXPECT_TRUE(world.events().IsPointerOverGameObject(0));
    world.Frame();
    EXPECT_EQ(clicks, 1);  // up (and the click) the next

    // A drag that starts on the button and leaves it is no click.
    Input::state().Drag(UiWorld::Center(button), UiWorld::Center(button) + Vector2(300, 0), 4);
    // Long enough for the queued moves and the release to be consumed, a frame at a time; checking
    // sooner would pass without testing the release.
    world.Advance(0.2);
    EXPECT_EQ(clicks, 1);
}

TEST(Keyboard, TabAndArrowsMoveTheSelectionAndEnterPresses) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    // The buttons form a triangle: one above, two level with each other below. Tab visits them
    // from the top, while an arrow looks for a neighbour in its direction, so Up from the right
    // button finds the top one diagonally.
    Button& top = UiWorld::MakeButton(canvas, "Top", {0, 200});
    Button& left = UiWorld::MakeButton(canvas, "Left", {-200, 0});
    Button& right = UiWorld::MakeButton(canvas, "Right", {200, 0});
    int pressed = 0;
    right.onClick.AddListener([&] { ++pressed; });

    // The return value tells whether the UI used the key; false leaves it to the game.
    EXPECT_FALSE(UiDriver::PressKey(KeyCode::Down));  // nothing selected: arrows are the game's
    EXPECT_TRUE(UiDriver::PressKey(KeyCode::Tab));
    EXPECT_EQ(world.events().currentSelectedGameObject(), &top.gameObject());
    UiDriver::PressKey(KeyCode::Tab);
    EXPECT_EQ(world.events().currentSelectedGameObject(), &left.gameObject());
    UiDriver::PressKey(KeyCode::Right);
    EXPECT_EQ(world.events().currentSelectedGameObject(), &right.gameObject());
    // Enter acts on the selected object, and only the right button has a listener, so the count
    // also confirms the selection.
    UiDriver::PressKey(KeyCode::Enter);
    EXPECT_EQ(pressed, 1);
    UiDriver::PressKey(KeyCode::Up);
    EXPECT_EQ(world.events().currentSelectedGameObject(), &top.gameObject());
}
