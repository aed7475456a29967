#pragma once

union SDL_Event;

namespace qx::platform {

class InputState;

// Turns SDL's events into the engine's input: the mouse (its left button as a touch), real touch
// fingers, keys (the back button as Escape, which is "Cancel"), typed text. Window coordinates
// become screen pixels from the bottom-left corner at the render resolution.
class SdlInput {
public:
    // windowWidth/Height: the window's size in SDL's window coordinates.
    void Handle(const SDL_Event& event, InputState& input, int windowWidth, int windowHeight);
    // Keeps SDL's pointer mode in step with the game's (a locked pointer for looking around).
    void Sync(InputState& input);

private:
    bool relative_ = false;
    bool cursorShown_ = true;
    float lockedX_ = 0, lockedY_ = 0;  // where a locked pointer has moved to, screen pixels
};

}  // namespace qx::platform
