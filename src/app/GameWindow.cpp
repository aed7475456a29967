/*
 * Drives the game inside a real window: pumps window events, advances the engine and shows the
 * result. Frame does this once for a time step chosen by the caller, which is how Application
 * plays scripted time and takes the picture for a screenshot. Run repeats it in real time, reading
 * console lines from standard input between frames, until the window closes or the engine or
 * console asks to quit. A closed window is remembered in closed_, which ends Run and which Frame
 * reports to its caller.
 */
#include "app/GameWindow.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/CommandLine.h"
#include "app/console/Console.h"
#include "platform/core/Log.h"
#include "platform/render/FrameStats.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/storage/FileSystem.h"
#include "platform/window/Window.h"

namespace qx::app {

using namespace qx::platform;

GameWindow::GameWindow(std::unique_ptr<Window> window) : window_(std::move(window)) {}

GameWindow::~GameWindow() = default;

// Full screen is chosen only when neither a window size nor a screenshot was asked for; a
// screenshot without --windowed keeps the default size in WindowOptions. On failure the result is
// null and `error` is left to Window::Open.
std::unique_ptr<GameWindow> GameWindow::Open(const CommandLine& commandLine, std::string& error) {
    WindowOptions options;
    if (!commandLine.windowed.empty()) {
        // Checked when the command line was read.
        ParseWindowSize(commandLine.windowed, options.width, options.height);
    } else if (commandLine.screenshot.empty()) {
        options.fullScreen = true;
    }
    // Screenshots and scripts want every frame drawn, not paced by the display.
    options.vsync = commandLine.screenshot.empty() && commandLine.script.empty();
    auto window = Window::Open(options, error);
    if (!window) return nullptr;
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(window)));
}

bool GameWindow::Frame(Engine& engine, double seconds) {
    const auto now = std::chrono::steady_clock::now();
    // A zero time point means no frame came before, so the first call has no interval to record.
    // The statistics measure real time between calls, not the game time in `seconds`.
    if (lastFrame_.time_since_epoch().count() != 0) {
        FrameStats::RecordFrame(std::chrono::duration<float>(now - lastFrame_).count());
    }
    lastFrame_ = now;
    // Events come before the tick so that the game sees this frame's input. A close request still
    // lets the current frame finish.
    if (!window_->PumpEvents()) closed_ = true;
    engine.Tick(seconds);
    window_->Present();
    return !closed_;
}

void GameWindow::Run(Engine& engine, Console& console, const std::function<void(double)>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!closed_ && !engine.quitRequested() && !console.quitRequested()) {
        ReadConsoleInput(console);
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        // Updated even on passes that skip the game, so time in the background is not owed later:
        // after ten seconds away, the first step covers roughly the last 50 ms sleep.
        last = now;
        if (!window_->focused()) {
            // Paused in the background: keep the window answering, spend nothing on the game.
            if (!window_->PumpEvents()) closed_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // After a long stall the game falls behind real time instead of taking one huge step.
        const double step = std::min(real, kMaxStep);
        Frame(engine, step);
        if (afterFrame) afterFrame(step);
        const int fps = Screen::targetFrameRate();
        if (fps > 0) {
            // Counted from the start of the pass, so work is part of the budget: at 50 fps a frame
            // that took 12 ms sleeps about 8 ms, and one that took 25 ms doesn't sleep.
            const auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
}

void GameWindow::ReadConsoleInput(Console& console) {
    if (!stdinOpen_) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // The zero timeout keeps this from blocking the frame loop. POLLHUP is accepted so that read
    // can reach the end of a closed pipe, which then stops further polling for good.
    while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
        char buffer[1024];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            stdinOpen_ = false;
            return;
        }
        pendingInput_.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // One read may hold several lines or part of one; "he" followed later by "lp\n" runs once,
        // as "help".
        while ((end = pendingInput_.find('\n')) != std::string::npos) {
            const std::string line = pendingInput_.substr(0, end);
            pendingInput_.erase(0, end + 1);
            console.RunLine(line);
        }
    }
}

bool GameWindow::WriteScreenshot(const std::string& path, std::string& error) {
    Texture2D picture(Screen::width(), Screen::height(), TextureFormat::RGB24);
    RenderTexture* active = RenderTexture::active();
    // With no render texture active, the pixels come from the window's frame. The previous target
    // is put back before the result is checked, so a failed read restores it too.
    RenderTexture::SetActive(nullptr);
    const bool read = picture.ReadPixels(0, 0, picture.width(), picture.height(), 0, 0);
    RenderTexture::SetActive(active);
    if (!read) {
        error = "the frame could not be read back";
        return false;
    }
    const auto png = picture.EncodeToPNG();
    if (!FileSystem::WritePlain(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace qx::app
