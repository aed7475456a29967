// Synthetic SDL events go round the window's event loop into the engine's input, as a player's
// would.
#include <SDL.h>

#include "gl/GlFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

using namespace qx::platform;

namespace {

// Each helper fills a zeroed SDL_Event and queues it through Push(). Nothing reaches Input until
// Deliver() runs, so a test decides which events share a frame by how it groups its pushes.
class WindowInput : public qx::test::GlTest {
protected:
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on error, so comparing with 1 catches both failures. The event is copied
        // into the queue, so a local is enough.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void MouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // The window hands over what arrived; the next frame sees it.
    void Deliver() {
        window().PumpEvents();
        world().Frame();
    }
};

TEST_F(WindowInput, AMouseClickArrivesAsATouchAtTheScreenPointUnderIt) {
    MouseButton(true, 40, 30);
    Deliver();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, kMouseFingerId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Window pixels run down from the top; the game's up from the bottom.
    EXPECT_NEAR(t.position.x, 40.0f * static_cast<float>(Screen::width()) / static_cast<float>(window().drawableWidth()), 1.0f);
    // With a screen and drawable both 600 high, a click 30 pixels from the top is expected at 600
    // - 30 = 570.
    EXPECT_NEAR(t.position.y, static_cast<float>(Screen::height()) - 30.0f * static_cast<float>(Screen::height()) / static_cast<float>(window().drawableHeight()), 1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    MouseButton(false, 40, 30);
    Deliver();
    // The touch still counts in the frame that reports its end, so its phase can be read there.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowInput, ARealFingerIsATouchOfItsOwn) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    // SDL gives finger positions as fractions measured from the top left; 0.75 of the way down is
    // 0.25 of the height from the bottom.
    e.tfinger.y = 0.75f;
    Push(e);
    Deliver();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NE(Input::GetTouch(0).fingerId, kMouseFingerId);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 0.25f * static_cast<float>(Screen::width()), 1.0f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 0.25f * static_cast<float>(Screen::height()), 1.0f);
}

TEST_F(WindowInput, EscapeIsCancelAndTypedTextArrivesInOrder) {
    Key(SDLK_ESCAPE, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "hé", sizeof text.text.text);
    Push(text);
    // One delivery carries both events, so the key press and the text have to show up in the same
    // frame.
    Deliver();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_EQ(Input::inputString(), "hé");
    Key(SDLK_ESCAPE, false);
    Deliver();
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));
}

TEST_F(WindowInput, LosingTheFocusIsReported) {
    std::vector<bool> seen;
    // Declared after the vector its handler writes to, so it is destroyed first.
    auto subscription = window().focusChanged.Subscribe([&](bool focused) { seen.push_back(focused); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    // Only the pump runs here: the focus state and its event must change without a frame.
    window().PumpEvents();
    EXPECT_FALSE(window().focused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    window().PumpEvents();
    EXPECT_TRUE(window().focused());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
