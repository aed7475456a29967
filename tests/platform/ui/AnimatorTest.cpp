/*
 * Drives a small state machine for a dialog and checks its state, visibility and position as time
 * passes. MakeDialog builds the panel and the states Closed, Open and Shake; the tests then set a
 * bool or fire a trigger and advance the world in steps chosen to fall before or after the end of
 * a clip. The state changes at once, while the movement that belongs to it takes its own time.
 */
#include <gtest/gtest.h>

#include "platform/scene/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

namespace {

// A dialog that slides in from below on "Open", out again when it clears, and shakes on "Error".
struct Dialog {
    // Both pointers are borrowed from objects in the test's world, so a Dialog must not be used
    // after that world is gone.
    Animator* animator;
    RectTransform* panel;
};

Dialog MakeDialog(UiWorld& world) {
    Canvas& canvas = world.MakeCanvas();
    RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {200, 100}, {0, -500});
    panel.gameObject().AddComponent<CanvasGroup>();
    // The panel starts hidden and at its lower position, which matches Closed, the state the
    // animator begins in.
    panel.gameObject().SetActive(false);
    auto& animator = canvas.gameObject().AddComponent<Animator>();
    // Hiding is delayed by the same 0.5 seconds as the slide; with a shorter delay the panel would
    // vanish while still moving.
    animator.AddState("Closed").Hide(&panel.gameObject(), 0.5f).Move(&panel, Animator::Property::AnchoredPosition, {0, -500, 0}, 0.5f);
    animator.AddState("Open")
        .Show(&panel.gameObject())
        .Move(&panel, Animator::Property::AnchoredPosition, {0, 0, 0}, 0.5f, 0, Animator::Ease::Linear);
    animator.AddState("Shake").Move(&panel, Animator::Property::LocalEulerAngles, {0, 0, 10}, 0.2f);
    animator.AddTransition("Closed", "Open").When("Open");
    animator.AddTransition("Open", "Closed").WhenNot("Open");
    animator.AddTransition("Open", "Shake").When("Error");
    // This transition has no condition and waits for Shake to play out, which takes 0.2 seconds.
    animator.AddTransition("Shake", "Open").AfterExitTime();
    return {&animator, &panel};
}

}  // namespace

TEST(Animator, BoolsMoveBetweenStatesThatShowHideAndMoveOverTime) {
    UiWorld world;
    Dialog d = MakeDialog(world);
    EXPECT_EQ(d.animator->currentState(), "Closed");

    d.animator->SetBool("Open", true);
    EXPECT_EQ(d.animator->currentState(), "Open");  // at once
    EXPECT_TRUE(d.panel->gameObject().activeSelf());
    world.Advance(0.25);
    // Half of the 0.5 seconds has passed, and the easing is linear, so the panel is halfway from
    // -500 to 0.
    EXPECT_NEAR(d.panel->anchoredPosition().y, -250, 1.0f);
    EXPECT_TRUE(d.animator->isPlaying());
    world.Advance(0.5);
    EXPECT_NEAR(d.panel->anchoredPosition().y, 0, 1e-3f);
    EXPECT_FALSE(d.animator->isPlaying());

    d.animator->SetBool("Open", false);
    EXPECT_EQ(d.animator->currentState(), "Closed");
    world.Advance(0.3);
    EXPECT_TRUE(d.panel->gameObject().activeSelf());  // hidden only once it has slid away
    world.Advance(0.3);
    EXPECT_FALSE(d.panel->gameObject().activeSelf());
    EXPECT_NEAR(d.panel->anchoredPosition().y, -500, 1e-3f);
}

TEST(Animator, ATriggerIsSpentByTheTransitionItFires) {
    UiWorld world;
    Dialog d = MakeDialog(world);
    d.animator->SetBool("Open", true);
    // Longer than the 0.5 second slide, so the dialog has finished opening when the trigger fires.
    world.Advance(0.6);
    d.animator->SetTrigger("Error");
    EXPECT_EQ(d.animator->currentState(), "Shake");
    world.Advance(0.1);
    EXPECT_EQ(d.animator->currentState(), "Shake");  // waits for its exit time
    // The total is now 0.3 seconds, past the 0.2 that Shake lasts. "Open" is still true, so the
    // dialog then stays open.
    world.Advance(0.2);
    EXPECT_EQ(d.animator->currentState(), "Open");
    world.Advance(0.5);
    EXPECT_EQ(d.animator->currentState(), "Open");  // the trigger did not fire again
}

TEST(Animator, RunsWhileTheGameIsPaused) {
    UiWorld world;
    Dialog d = MakeDialog(world);
    // With a scale of 0, scaled time stands still, so reaching the end position shows that the
    // animator runs on unscaled time. The scale is global and has to be put back for later tests.
    Time::SetTimeScale(0);
    d.animator->SetBool("Open", true);
    world.Advance(1.0);
    EXPECT_NEAR(d.panel->anchoredPosition().y, 0, 1e-3f);
    Time::SetTimeScale(1);
}
