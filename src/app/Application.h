#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/console/Console.h"
#include "platform/scene/Engine.h"

namespace qx::app {

class GameWindow;

// The running program: the engine, the game's content, the console and the frame loop.
class Application final : public ConsoleHost {
public:
    explicit Application(const CommandLine& commandLine);
    ~Application() override;

    int Run();
    void AdvanceGame(double seconds, double frame) override;

    platform::Engine& engine() { return *engine_; }
    Console& console() { return *console_; }

private:
    int RunInteractive();
    void StartFirstScene();
    void AfterFrames(double seconds);

    CommandLine commandLine_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<GameWindow> window_;  // none with --headless
    double sinceSettingsSave_ = 0;
};

}  // namespace qx::app
