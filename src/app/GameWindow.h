#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qx::platform {
class Engine;
class Window;
}  // namespace qx::platform

namespace qx::app {

class Console;
struct CommandLine;

// The game in its window: frames with real time, drawing and showing, the frame-rate cap, the
// pause while the window is in the background, screenshots, and console lines typed on standard
// input while it runs.
class GameWindow {
public:
    // --windowed WxH opens a window of that size; a screenshot run opens 1280 × 720; otherwise
    // the window fills the screen. Null, with the reason, when no window can be opened.
    static std::unique_ptr<GameWindow> Open(const CommandLine& commandLine, std::string& error);
    ~GameWindow();

    // One frame of `seconds`: the window's events, the engine's tick (which draws), then the
    // picture shown. Returns false once the player closed the window.
    bool Frame(platform::Engine& engine, double seconds);
    // Frames in real time (each at most kMaxStep long) until the window closes or the game or
    // the console quits. afterFrame runs after each frame with its length.
    void Run(platform::Engine& engine, Console& console, const std::function<void(double)>& afterFrame);
    // The last frame's picture as a PNG file.
    bool WriteScreenshot(const std::string& path, std::string& error);

    bool closed() const { return closed_; }

    static constexpr double kMaxStep = 0.1;  // seconds: a stall is not a leap in the game

private:
    explicit GameWindow(std::unique_ptr<platform::Window> window);
    void ReadConsoleInput(Console& console);

    std::unique_ptr<platform::Window> window_;
    std::string pendingInput_;
    std::chrono::steady_clock::time_point lastFrame_{};
    bool stdinOpen_ = true;
    bool closed_ = false;
};

}  // namespace qx::app
