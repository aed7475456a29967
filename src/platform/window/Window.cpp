/*
 * Owns the SDL window, its OpenGL context and the renderer. Open builds them in that order and
 * returns null with an error text when a step fails; afterwards the caller alternates PumpEvents
 * and Present. PumpEvents deals with window events and F11 itself and passes the rest to SdlInput.
 * Size and full-screen changes reach Screen through ReportSize.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/window/SdlInput.h"

namespace qx::platform {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer;
    SdlInput input;
    bool focused = true;
    bool closeRequested = false;
    bool fullScreen = false;

    // Also runs when Open fails half-way, hence the null checks. The quit at the end pairs with
    // SDL_InitSubSystem in Open, so an Impl may be made only after that call succeeded.
    ~Impl() {
        renderer.reset();  // its GL objects go while the context still exists
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Reports drawable pixels, which can exceed the window's own units on a high-density display.
    // Where SDL has no answer, the drawable size at 60 Hz and 96 dpi stand in.
    void ReportSize() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const int display = SDL_GetWindowDisplayIndex(window);
        SDL_DisplayMode mode{};
        Resolution native{dw, dh, 60};
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
            native = {mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
        }
        float dpi = 96.0f;
        if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0) dpi = 96.0f;
        Screen::SetWindowState(dw, dh, native, dpi, fullScreen);
    }

    void ApplyFullScreen(bool on) {
        if (on == fullScreen) return;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        }
        // Must be set before ReportSize, which passes it on to Screen.
        fullScreen = on;
        ReportSize();
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->fullScreen = options.fullScreen;
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Without vsync the frame-rate cap alone paces the loop.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0) SDL_GL_SetSwapInterval(0);
    impl->ReportSize();
    // Needs the context made current above. If it fails, the return destroys the Impl and with it
    // the context and window.
    impl->renderer = gl::GlRenderer::Create(error);
    if (!impl->renderer) return nullptr;
    RenderBackend::SetCurrent(impl->renderer.get());
    // Makes SDL send the text events that SdlInput passes on as typed text.
    SDL_StartTextInput();
    Log::Info(std::string("window open: ") + SDL_GetCurrentVideoDriver() + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::PumpEvents() {
    Impl& m = *impl_;
    Engine* engine = Engine::CurrentOrNull();
    // Without an engine there is no input state to fill: the queue is still emptied and window
    // events still count, but input events are dropped.
    InputState* input = engine ? &Input::state() : nullptr;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m.window, &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m.closeRequested = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        m.ReportSize();
                        // Mouse events later in the same queue are scaled by this size, so it is
                        // read again at once.
                        SDL_GetWindowSize(m.window, &ww, &wh);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Raised only on a real change. The assignment happens before the call, so
                        // handlers already see the new value in focused().
                        if (!m.focused) focusChanged.Raise(m.focused = true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (m.focused) focusChanged.Raise(m.focused = false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE: m.closeRequested = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                // The first press of F11 is used up here. Its repeats fall through to Handle,
                // which drops them; the release goes to Handle as well.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    m.ApplyFullScreen(!m.fullScreen);
                    break;
                }
                [[fallthrough]];
            default:
                if (input) m.input.Handle(e, *input, ww, wh);
                break;
        }
    }
    // A full-screen request held by Screen is carried out here, once per pump, after the queue is
    // empty.
    if (Screen::fullScreenRequested() != m.fullScreen) m.ApplyFullScreen(Screen::fullScreenRequested());
    if (input) m.input.Sync(*input);
    // The flag is not reset here, so later calls return false as well.
    return !m.closeRequested;
}

void Window::Present() {
    int dw = 0, dh = 0;
    // Asked for on each frame, so the picture fits the window's present size in pixels; the
    // renderer must draw before the swap shows the result.
    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
    impl_->renderer->Present(dw, dh);
    SDL_GL_SwapWindow(impl_->window);
}

bool Window::focused() const { return impl_->focused; }
bool Window::closeRequested() const { return impl_->closeRequested; }
bool Window::fullScreen() const { return impl_->fullScreen; }
void Window::SetFullScreen(bool fullScreen) { impl_->ApplyFullScreen(fullScreen); }
gl::GlRenderer& Window::renderer() { return *impl_->renderer; }
std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running, and a std::string must not be built from
    // null.
    return d ? d : "";
}

// Pixels, not window units: a window 800 units wide can be 1600 pixels wide on a high-density
// display.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

}  // namespace qx::platform
