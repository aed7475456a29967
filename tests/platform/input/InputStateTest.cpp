/*
 * Queues touches, keys, buttons and mouse input on an InputState and checks what a reader of that
 * state sees frame by frame. Pushed or scripted input waits until BeginFrame, which takes in what
 * is due and derives phases, deltas and the down and up flags, so the tests alternate between
 * queueing, BeginFrame with a rising time, and expectations. Some input spreads over several
 * frames, because a press and its release must each be seen. SetAxis and ConsumeKeyDown are
 * different: their effect shows within the current frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputState.h"

using namespace qx::platform;

namespace {

// Flattens the frame's keyboard events into strings, so that one comparison checks both content
// and order. Keys get brackets, which keeps "[Backspace]" apart from typed text.
std::vector<std::string> Events(const InputState& in) {
    std::vector<std::string> out;
    for (const KeyboardEvent& e : in.keyboardEvents()) out.push_back(e.kind == KeyboardEvent::Kind::Text ? e.text : "[" + KeyName(e.key) + "]");
    return out;
}

}  // namespace

TEST(InputState, ATapIsDownInOneFrameAndUpInTheNext) {
    InputState in;
    in.Tap({10, 20}, 3);
    EXPECT_EQ(in.touchCount(), 0);  // nothing until a frame begins
    in.BeginFrame(0.0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame(0.1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame and is dropped at the next.
    in.BeginFrame(0.2);
    EXPECT_EQ(in.touchCount(), 0);

    // A second tap soon after at the same spot counts up.
    in.Tap({12, 21}, 3);
    // The second tap lands 2 and 1 units away from the first, so "the same spot" allows some
    // distance.
    in.BeginFrame(0.3);
    EXPECT_EQ(in.GetTouch(0).tapCount, 2);
}

TEST(InputState, ScriptedDragStepsOneFramePerMoveAndBackEndMovesMerge) {
    InputState in;
    // Three moves over 30 units give steps of 10. With Began at 0 and Ended at 30 that fills five
    // frames, and the sixth pass finds no touch and leaves the loop.
    in.Drag({0, 0}, {30, 0}, 3);
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int frame = 0; frame < 6; ++frame) {
        in.BeginFrame(frame * 0.1);
        if (in.touchCount() == 0) break;
        phases.push_back(in.GetTouch(0).phase);
        xs.push_back(in.GetTouch(0).position.x);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Ended}));
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 30}));

    in.PushTouch(1, TouchPhase::Began, {0, 0});
    in.BeginFrame(1.0);
    in.PushTouch(1, TouchPhase::Moved, {5, 0});
    in.PushTouch(1, TouchPhase::Moved, {9, 4});
    // Both moves fall into one frame, so the delta runs from the last frame's (0, 0) to (9, 4),
    // not from the skipped (5, 0).
    in.BeginFrame(1.1);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(9, 4));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(9, 4));
    // With nothing pushed, a held finger stays in the list as Stationary.
    in.BeginFrame(1.2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputState, KeysChangeOncePerFrameAndKeepTheirOrderWithText) {
    InputState in;
    in.Type("ab");
    in.PressKey(KeyCode::Backspace);
    in.Type("c");
    in.PressKey(KeyCode::Backspace);  // pressed again: waits until it was seen coming up
    in.BeginFrame(0);
    // Adjacent characters share one text event, but a key between them splits the text.
    // inputString joins the text alone.
    EXPECT_EQ(Events(in), (std::vector<std::string>{"ab", "[Backspace]", "c"}));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(in.GetKey(KeyCode::Backspace));
    EXPECT_EQ(in.inputString(), "abc");
    in.BeginFrame(0.1);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Backspace));
    EXPECT_FALSE(in.GetKey(KeyCode::Backspace));
    // A release shows in GetKeyUp but makes no keyboard event.
    EXPECT_TRUE(Events(in).empty());
    in.BeginFrame(0.2);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Backspace));
    EXPECT_EQ(Events(in), (std::vector<std::string>{"[Backspace]"}));
}

// A key's event tells which modifiers were held as it went down, counting one pressed just
// before it in the same frame.
TEST(InputState, KeyEventsCarryTheModifiersHeldAsTheyWentDown) {
    InputState in;
    in.PushKey(KeyCode::RightShift, true);
    in.PushKey(KeyCode::Left, true);
    in.BeginFrame(0);
    ASSERT_EQ(in.keyboardEvents().size(), 2u);
    EXPECT_EQ(in.keyboardEvents()[1].key, KeyCode::Left);
    EXPECT_TRUE(in.keyboardEvents()[1].shift);
    EXPECT_FALSE(in.keyboardEvents()[1].control);
    in.PushKey(KeyCode::Left, false);
    in.PushKey(KeyCode::RightShift, false);
    in.PushKey(KeyCode::LeftControl, true);
    in.BeginFrame(0.1);
    in.PushKey(KeyCode::A, true);
    // Control went down a frame earlier and is still held, so it counts although nothing about it
    // was pushed since.
    in.BeginFrame(0.2);
    ASSERT_EQ(in.keyboardEvents().size(), 1u);
    EXPECT_FALSE(in.keyboardEvents()[0].shift);
    EXPECT_TRUE(in.keyboardEvents()[0].control);
}

TEST(InputState, CancelButtonAxesAndNamedButtons) {
    InputState in;
    in.PressKey(KeyCode::Escape);
    // PushKey with true leaves D held, and a held D drives the Horizontal axis to 1.
    in.PushKey(KeyCode::D, true);
    in.SetButton("Run", true);
    in.BeginFrame(0);
    EXPECT_TRUE(in.GetButtonDown("Cancel"));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1);
    EXPECT_TRUE(in.GetButtonDown("Run"));
    // Something used the key press: later readers of the frame do not see it.
    in.ConsumeKeyDown(KeyCode::Escape);
    EXPECT_FALSE(in.GetButtonDown("Cancel"));
    // A value set by code wins over the key, which is still down.
    in.SetAxis("Horizontal", -0.5f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.5f);
    in.BeginFrame(0.1);
    EXPECT_TRUE(in.GetButton("Run"));
    EXPECT_FALSE(in.GetButtonDown("Run"));
    in.SetButton("Run", false);
    in.BeginFrame(0.2);
    EXPECT_TRUE(in.GetButtonUp("Run"));
    // An unknown axis reads as 0.
    EXPECT_FLOAT_EQ(in.GetAxis("Nothing"), 0);
}

TEST(InputState, TheMouseButtonActsAsAFinger) {
    InputState in;
    in.PushMousePosition({100, 50});
    in.PushMouseButton(0, true);
    in.BeginFrame(0);
    ASSERT_NE(in.FindTouch(kMouseFingerId), nullptr);
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Began);
    in.PushMousePosition({110, 50});
    in.BeginFrame(0.1);
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Moved);
    // The axis gives the movement since the last frame: 110 - 100 = 10.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 10);
    in.PushMouseButton(0, false);
    in.BeginFrame(0.2);
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Ended);
    in.BeginFrame(0.3);
    EXPECT_EQ(in.FindTouch(kMouseFingerId), nullptr);
}

TEST(KeyCode, NamesOfTheConsole) {
    EXPECT_EQ(KeyFromName("Enter"), KeyCode::Enter);
    EXPECT_EQ(KeyFromName("q"), KeyCode::Q);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
    // Names outside the table give None, and "Return" is no alias of "Enter".
    EXPECT_EQ(KeyFromName("F13"), KeyCode::None);
    EXPECT_EQ(KeyFromName("Return"), KeyCode::None);
    EXPECT_EQ(KeyName(KeyCode::Alpha7), "7");
}
