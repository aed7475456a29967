/*
 * Leads from the menu into every other scene. Saves and examples become a DataLoader, and LoadFile
 * turns its room number into a scene index, hands the loader to SaveManager and calls LoadScene.
 * Both LoadScene overloads end in Begin, which starts the Loading sequence and sets loading_. That
 * flag is not cleared here, so once a load has begun the menu accepts no other. Failures before
 * that point are reported through Tell or a false result.
 */
#include "frame/MainMenu.h"

#include "frame/FpsSetting.h"
#include "frame/Localization.h"
#include "frame/MenuManager.h"
#include "frame/ResolutionSetting.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "save/SaveManager.h"
#include "save/SaveUtility.h"
#include "ui/MessageBox.h"

namespace qx::frame {

using namespace qx::platform;
using save_management::DataLoader;

void MainMenu::Awake() {
    instance_ = this;
    // Labels that awoke earlier still follow, because a changed language raises LanguageChanged.
    Localization::SetLanguage(Localization::StartupLanguage());
}

void MainMenu::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void MainMenu::Start() {
    FpsSetting::RestoreSetting();
    ResolutionSetting::RestoreSetting();
    if (title) title->SetText(TitleText(gameName, showLine));
    InvokeRepeating([this] { Blink(); }, 0.5f, 0.5f);
    AudioListener::SetVolume(SettingsStore::GetFloat("Volume", 1.0f));
    // A missing setting counts as version 0, so a new player sees the prompt when tutorialVersion
    // is 1.
    if (guideToTutorial) guideToTutorial->SetActive(SettingsStore::GetInt("TutorialVersion", 0) < tutorialVersion);
}

// "Big Room" gives an orange "Big" and a plain " Room". A name without a space is orange
// throughout, as substr then takes all of it.
std::string MainMenu::TitleText(const std::string& name, bool showLine) {
    const std::size_t space = name.find(' ');
    std::string text = "<color=orange>" + name.substr(0, space) + "</color>";
    if (space != std::string::npos) text += name.substr(space);
    if (showLine) text += "_";
    return text;
}

std::string MainMenu::LoadingText(float progress) {
    return Localization::GetText("Loading...") + "\n[" + Format("{0:0}", progress * 100.0f) + "%]";
}

void MainMenu::Blink() {
    showLine = !showLine;
    if (title) title->SetText(TitleText(gameName, showLine));
}

// Takes a localization key, not finished text. The log gets the message even when no message box
// is wired.
void MainMenu::Tell(const std::string& key) {
    const std::string text = Localization::GetText(key);
    Log::Warning(text);
    if (messageBox) messageBox->Show(text);
}

std::shared_ptr<DataLoader> MainMenu::ReadExample(const std::string& name, std::string& problem) {
    std::optional<std::string> text = save_management::SaveUtility::GetTextFromStreamingAssets("Examples/" + name + save_management::SaveUtility::extension);
    if (!text) {
        problem = "This example room could not be found.";
        return nullptr;
    }
    auto loader = std::make_shared<DataLoader>();
    // The parser's exceptions end here, so a damaged example becomes a notice instead of leaving
    // the menu by exception.
    try {
        loader->LoadFromString(*text);
    } catch (const std::exception& e) {
        Log::Error("example room '" + name + "': " + e.what());
        problem = "This example room could not be read.";
        return nullptr;
    }
    return loader;
}

bool MainMenu::LoadExample(const std::string& name) {
    std::string problem;
    std::shared_ptr<DataLoader> loader = ReadExample(name, problem);
    if (!loader) {
        Tell(problem);
        return false;
    }
    return LoadFile(std::move(loader));
}

bool MainMenu::OpenExample(const std::string& name) {
    if (instance_) return instance_->LoadExample(name);
    // From a room: no loading screen to show, the room's scene is simply replaced.
    std::string problem;
    std::shared_ptr<DataLoader> loader = ReadExample(name, problem);
    if (!loader || !loader->GameData) {
        Log::Warning(Localization::GetText(problem));
        return false;
    }
    const int scene = kFirstRoomScene + loader->GameData->room;
    if (loader->GameData->room < 0 || !SceneRegistry::Has(scene)) {
        Log::Warning(Localization::GetText("The room layout of this save is missing."));
        return false;
    }
    // Stored before the load starts, so the loader is in place when the room scene comes up.
    save_management::SaveManager::Loader() = std::move(loader);
    return Engine::Current().scenes().LoadSceneAsync(scene) != nullptr;
}

bool MainMenu::LoadFile(std::shared_ptr<DataLoader> loader) {
    if (!loader || !loader->GameData) return false;
    // A file names its layout by number: one that points outside the room scenes is refused
    // rather than opening the menu, the tutorial or the level as a room.
    const int room = loader->GameData->room;
    // Added in 64 bits because the room number comes from a file: layout 2 is scene 5 with the
    // default start index, while 2147483647 would overflow an int and is refused below.
    const long long scene = static_cast<long long>(startRoomSceneIndex) + room;
    if (room < 0 || scene > INT32_MAX || !SceneRegistry::Has(static_cast<int>(scene))) {
        Tell("The room layout of this save is missing.");
        return false;
    }
    // Tested before the loader is stored: a second request must not swap the save under a load
    // that is already running.
    if (loading_) return false;
    save_management::SaveManager::Loader() = std::move(loader);
    return LoadScene(static_cast<int>(scene));
}

bool MainMenu::LoadScene(int buildIndex) {
    if (loading_ || !SceneRegistry::Has(buildIndex)) return false;
    return Begin(engine().scenes().LoadSceneAsync(buildIndex));
}

bool MainMenu::LoadScene(const std::string& name) {
    if (loading_ || SceneRegistry::IndexOf(name) < 0) return false;
    return Begin(engine().scenes().LoadSceneAsync(name));
}

bool MainMenu::Begin(std::shared_ptr<AsyncOperation> op) {
    // A null operation has returned above with loading_ still false, so the player can try again.
    if (!op) return false;
    // Held until the loading screen has shown the whole bar.
    op->allowSceneActivation = false;
    loading_ = true;
    StartSequence(Loading(std::move(op)));
    return true;
}

// Shows progress until the load reaches 0.9, where it waits for activation. The bar then jumps to
// 100% and stays for half a second before the scene may take over.
Sequence MainMenu::Loading(std::shared_ptr<AsyncOperation> op) {
    if (menuManager) menuManager->ShowMenu("Loading");
    if (loadingText) loadingText->SetText(LoadingText(0));
    float shown = 0;
    while (op->progress < 0.9f) {
        // The text is rebuilt only when progress has moved, not on each frame.
        if (op->progress != shown) {
            shown = op->progress;
            if (loadingText) loadingText->SetText(LoadingText(shown));
        }
        co_await NextFrame();
    }
    if (loadingText) loadingText->SetText(LoadingText(1));
    co_await WaitRealtime(0.5);
    op->allowSceneActivation = true;
}

void MainMenu::Tutorial() {
    // Recorded before loading, so the prompt stays away at the next Start until tutorialVersion is
    // raised.
    SettingsStore::SetInt("TutorialVersion", tutorialVersion);
    if (!LoadScene("Tutorial")) Tell("The tutorial is not part of this build.");
}

void MainMenu::Exit() { engine().RequestQuit(); }

}  // namespace qx::frame
