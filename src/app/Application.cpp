#include "app/Application.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/console/CoreCommands.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"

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
    console_ = std::make_unique<Console>(*this);
    RegisterCoreCommands(*console_);
}

Application::~Application() {
    console_.reset();
    engine_.reset();
    SettingsStore::SaveIfDirty();
    Log::OpenFile("");
}

void Application::AdvanceGame(double seconds, double frame) {
    engine_->Advance(seconds, frame);
    sinceSettingsSave_ += seconds;
    if (sinceSettingsSave_ >= 1.0) {
        sinceSettingsSave_ = 0;
        SettingsStore::SaveIfDirty();
    }
}

int Application::Run() {
    if (!commandLine_.headless) {
        Log::Info("no window yet in this build: running the console headless");
    }
    if (!commandLine_.script.empty()) {
        Console::Options options;
        options.keepGoing = commandLine_.keepGoing;
        return console_->RunFile(commandLine_.script, options);
    }
    return RunInteractive();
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
