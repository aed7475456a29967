#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace qx::platform {

namespace {
struct State {
    int windowWidth = 1280;
    int windowHeight = 720;
    float scale = 1.0f;
    Resolution display{1280, 720, 60};
    float dpi = 96.0f;
    bool fullScreen = false;
    bool fullScreenRequested = false;
    int targetFrameRate = 60;
};
State& S() {
    static State state;
    return state;
}
int Scaled(int size) { return std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * S().scale + 0.5f))); }
}  // namespace

int Screen::width() { return Scaled(S().windowWidth); }
int Screen::height() { return Scaled(S().windowHeight); }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }
Resolution Screen::currentResolution() { return S().display; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    State& s = S();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // One scale for both sides keeps the picture's shape; the width decides.
    s.scale = std::clamp(static_cast<float>(width) / static_cast<float>(std::max(s.windowWidth, 1)), 0.05f, 4.0f);
    (void)height;
    // On a desktop the window keeps its mode (F11 switches it): a resolution choice in a menu
    // should not take over the player's screen.
    (void)fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) { S().fullScreenRequested = fullScreen; }
bool Screen::fullScreenRequested() { return S().fullScreenRequested; }
float Screen::resolutionScale() { return S().scale; }

int Screen::targetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

void Screen::SetWindowState(int drawableWidth, int drawableHeight, Resolution display, float dpi, bool fullScreen) {
    State& s = S();
    s.windowWidth = std::max(drawableWidth, 1);
    s.windowHeight = std::max(drawableHeight, 1);
    s.display = display;
    s.dpi = dpi;
    s.fullScreen = fullScreen;
    s.fullScreenRequested = fullScreen;
}

}  // namespace qx::platform

