#include "app/Application.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/GameWindow.h"
#include "app/commands/FileCommands.h"
#include "app/commands/HardwareCommands.h"
#include "app/commands/InteractionCommands.h"
#include "app/commands/MenuCommands.h"
#include "app/commands/OnlineCommands.h"
#include "app/commands/RoomCommands.h"
#include "app/commands/ShopCommands.h"
#include "app/commands/UiCommands.h"
#include "app/console/CoreCommands.h"
#include "content/Content.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/render/UiRendering.h"

namespace qx::app {

using namespace qx::platform;

Application::Application(const CommandLine& commandLine) : commandLine_(commandLine) {
    if (!commandLine_.dataDir.empty()) Paths::SetDataFolder(commandLine_.dataDir);
    if (!commandLine_.assetsDir.empty()) Paths::SetAssetsFolder(commandLine_.assetsDir);
    Log::OpenFile(Paths::LogFile());
    Log::Info("vexlor " VEXLOR_VERSION " starting; data in " + Paths::DataFolder());
    for (const auto& [key, value] : commandLine_.settings) SettingsStore::SetString(key, value);

    engine_ = std::make_unique<Engine>();
    InstallAudio(*engine_, commandLine_.headless ? AudioBackendKind::Null : AudioBackendKind::Device);
    EventSystem::Install(*engine_);
    console_ = std::make_unique<Console>(*this);
    RegisterCoreCommands(*console_);
    RegisterUiCommands(*console_);
    RegisterRoomCommands(*console_);
    RegisterMenuCommands(*console_);
    RegisterOnlineCommands(*console_);
    RegisterHardwareCommands(*console_);
    RegisterFileCommands(*console_);
    RegisterInteractionCommands(*console_);
    RegisterShopCommands(*console_);
    content::RegisterContent();
}

Application::~Application() {
    console_.reset();
    engine_.reset();
    window_.reset();  // after the engine: its objects free their pictures on the graphics card first
    SettingsStore::SaveIfDirty();
    Log::OpenFile("");
}

void Application::AdvanceGame(double seconds, double frame) {
    if (!window_) {
        engine_->Advance(seconds, frame);
        AfterFrames(seconds);
        return;
    }
    // In the window every frame is drawn too (as fast as it can be, not in real time).
    while (seconds > frame * 1e-3 && !window_->closed()) {
        const double step = seconds < frame ? seconds : frame;
        window_->Frame(*engine_, step);
        seconds -= step;
        AfterFrames(step);
    }
    if (window_->closed()) console_->RequestQuit(0);
}

void Application::AfterFrames(double seconds) {
    sinceSettingsSave_ += seconds;
    if (sinceSettingsSave_ >= 1.0) {
        sinceSettingsSave_ = 0;
        SettingsStore::SaveIfDirty();
    }
}

int Application::Run() {
    if (!commandLine_.headless) {
        std::string error;
        window_ = GameWindow::Open(commandLine_, error);
        if (!window_) {
            std::fprintf(stderr, "vexlor: %s (use --headless to run without a window)\n", error.c_str());
            return 4;
        }
        // The interface drawn in the window, its text laid out in the fonts it is drawn with.
        InstallUiRendering(*engine_);
        UseFontTextMetrics(true);
        StartFirstScene();
    } else if (SceneRegistry::Has(0)) {
        // Scripts without a window start where a player does: in the main menu.
        engine_->scenes().LoadSceneNow(0);
    }
    // A frame of no time: the first scene has started before the first line of a script, and
    // the clock still reads 0.
    engine_->Tick(0);
    int status = 0;
    if (!commandLine_.script.empty()) {
        Console::Options options;
        options.keepGoing = commandLine_.keepGoing;
        status = console_->RunFile(commandLine_.script, options);
    } else if (!window_) {
        return RunInteractive();
    } else if (commandLine_.screenshot.empty()) {
        window_->Run(*engine_, *console_, [this](double seconds) { AfterFrames(seconds); });
        return console_->quitRequested() ? console_->quitStatus() : 0;
    }
    if (!commandLine_.screenshot.empty()) {
        // The frame after the script is the picture.
        window_->Frame(*engine_, 1.0 / 60.0);
        std::string error;
        if (!window_->WriteScreenshot(commandLine_.screenshot, error)) {
            std::fprintf(stderr, "vexlor: no screenshot: %s\n", error.c_str());
            if (status == 0) status = 4;
        }
    }
    return status;
}

void Application::StartFirstScene() {
    // The main menu when there is one; until then the test room.
    const int first = SceneRegistry::Has(0) ? 0 : SceneRegistry::IndexOf("Test Room");
    if (first >= 0) engine_->scenes().LoadSceneNow(first);
}

int Application::RunInteractive() {
    std::string line;
    bool failed = false;
    while (!console_->quitRequested() && std::getline(std::cin, line)) {
        if (!console_->RunLine(line)) failed = true;
    }
    if (console_->quitRequested()) return console_->quitStatus();
    return failed && commandLine_.keepGoing ? 2 : 0;
}

}  // namespace qx::app
