/*
 * Translates SDL events into InputState calls and keeps SDL's pointer mode in line with what that
 * state asks for. Handle takes one event at a time; Sync compares the wanted lock and cursor with
 * what was last set and calls SDL on a difference. The two share relative_: while it is set,
 * Handle adds mouse motion to a virtual position that Sync started at the screen's centre.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include "platform/input/InputState.h"
#include "platform/render/Screen.h"

namespace qx::platform {

namespace {

// Letters, digits and function keys are mapped by offset, so those KeyCode values must run
// consecutively in SDL's order: SDLK_c becomes A + 2. Keys not listed give None, which Handle
// ignores.
KeyCode FromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: return KeyCode::None;
    }
}

// SDL counts the middle button as 2 and the right as 3; here right is 1 and middle 2. Others give
// -1, which Handle drops.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void SdlInput::Handle(const SDL_Event& e, InputState& input, int windowWidth, int windowHeight) {
    // Window coordinates run from the top-left; the game's from the bottom-left of its picture.
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    // Scales first, then flips y: with an 800 x 600 window and a 1600 x 1200 screen, (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    auto toScreen = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(Screen::height()) - y * sy); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, which arrives as a finger too
            input.SetMousePresent(true);
            if (relative_) {
                // SDL's y grows downwards, hence the minus below. The sum is not held to the
                // screen, so motion goes on counting past its edges.
                lockedX_ += static_cast<float>(e.motion.xrel) * sx;
                lockedY_ -= static_cast<float>(e.motion.yrel) * sy;
                input.PushMousePosition({lockedX_, lockedY_});
            } else {
                input.PushMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButton(e.button.button);
            if (button < 0) break;
            input.SetMousePresent(true);
            // The position goes in before the button, so a press lands where it happened even if
            // no motion came first. A locked pointer keeps its virtual position.
            if (!relative_) input.PushMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.PushMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.PushMouseScroll({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 over the window.
            const Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()), (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            // SDL numbers fingers with 64-bit ids; the game's are small numbers, and never the mouse's.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
            input.PushTouch(id, phase, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = FromSdl(e.key.keysym.sym);
            // A held key stays down; its repeats are not new presses.
            if (key == KeyCode::None || e.key.repeat) break;
            input.PushKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        // Typed characters come as UTF-8, apart from the key events, and only while SDL's text
        // input is started.
        case SDL_TEXTINPUT: input.PushText(e.text.text); break;
        default: break;
    }
}

void SdlInput::Sync(InputState& input) {
    input.touchScreen = SDL_GetNumTouchDevices() > 0;
    const bool want = input.cursorLocked;
    // Turning the lock off is recorded even if SDL refuses, so Handle returns to absolute
    // positions. A refused lock leaves relative_ false and is tried again at the next Sync.
    if (want != relative_) {
        // Relative mode is refused where there is no real pointer (the off-screen driver).
        if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) relative_ = want;
        lockedX_ = static_cast<float>(Screen::width()) * 0.5f;
        lockedY_ = static_cast<float>(Screen::height()) * 0.5f;
    }
    // Must follow the mode change above, since a locked pointer is hidden whatever cursorVisible
    // says.
    const bool show = input.cursorVisible && !relative_;
    if (show != cursorShown_) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = show;
    }
}

}  // namespace qx::platform
