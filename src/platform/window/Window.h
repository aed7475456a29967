#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace qx::platform {

namespace gl {
class GlRenderer;
}

struct WindowOptions {
    int width = 1280;  // pixels, when not full screen
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    std::string title = "Vexlor";
};

// The game's window with its OpenGL context, and the drawing back end on it (installed as the
// current one while the window is open). Works on a desktop, under a virtual X server, and with
// SDL's off-screen video driver (SDL_VIDEODRIVER=offscreen: a real context, no display). Its
// events reach the current engine's input. Main thread only; one window at a time.
class Window {
public:
    // Null, with the reason in error, when no window or no OpenGL 3.3 context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what happened since the last call: input for the engine, resizing, focus, F11 (full
    // screen). Returns false once the player asked to close the window.
    bool PumpEvents();
    // Shows the frame drawn by the engine's last tick.
    void Present();

    bool focused() const;
    bool closeRequested() const;
    bool fullScreen() const;
    void SetFullScreen(bool fullScreen);
    int drawableWidth() const;
    int drawableHeight() const;
    // "x11", "offscreen", "wayland"…
    std::string videoDriver() const;
    gl::GlRenderer& renderer();

    // Raised when the window gains (true) or loses (false) the keyboard focus.
    Event<bool> focusChanged;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::platform
