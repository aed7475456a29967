#pragma once

namespace qx::platform {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;  // Hz
};

// The picture the game draws and the display it is shown on. The size is the render resolution:
// the window's drawable size times the resolution scale chosen with SetResolution (the window
// shows the picture stretched). Headless runs keep a fixed size (1280 × 720 unless set).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    // The display's own size and refresh rate.
    static Resolution currentResolution();

    // Draws at width × height from now on (the scale to the window is kept when the window
    // changes size). The window keeps its mode: fullScreen is for devices that only have one.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool fullScreen);

    // Frames per second the frame loop holds to; 0 or less means as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // For the window: its drawable size, the display it is on, and whether it fills it. Keeps the
    // chosen resolution scale.
    static void SetWindowState(int drawableWidth, int drawableHeight, Resolution display, float dpi, bool fullScreen);
    // The full-screen state last asked for (the window applies it and reports back).
    static bool fullScreenRequested();
    // Render size over the window's drawable size (1 unless SetResolution chose otherwise).
    static float resolutionScale();
};

}  // namespace qx::platform
