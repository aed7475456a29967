/*
 * Applies the stored volume and look sensitivity when the pause menu starts, follows the sliders
 * while it lives, and writes their values back when it is destroyed. Start loads the settings and
 * pushes them through the same handlers that later serve the slider events, so sound, player and
 * labels stay in step. The ways out share one flag, so a single scene load is requested: Home
 * saves first, ExitWithoutSave asks first, and both end in MainMenu, while Restart loads a room
 * scene again.
 */
#include "frame/PauseMenu.h"

#include "frame/BitcoinHook.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Format.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "save/SaveManager.h"
#include "ui/ConfirmationDialog.h"
#include "world/Player.h"

namespace qx::frame {

using namespace qx::platform;

namespace {
constexpr int kMainMenuScene = 0;
}

// The slider's fraction is shown as a whole percentage: 0.75 becomes 75 and is followed by the
// percent sign.
std::string PauseMenu::VolumeText(float value) {
    return Localization::GetText("Volume") + ": " + Format("{0:0}", value * 100.0f) + "%";
}

std::string PauseMenu::SensitivityText(float value) {
    return Localization::GetText("Sensitivity") + " x" + Format("{0:0.#}", value);
}

void PauseMenu::Start() {
    world::Player* player = world::Player::Instance();
    const float volume = SettingsStore::GetFloat("Volume", 1.0f);
    // With nothing stored, the player's present sensitivity is the starting value, or 1 when there
    // is no player.
    const float sensitivity = SettingsStore::GetFloat("Sensitivity", player ? player->Sensitivity() : 1.0f);
    // The sliders are set silently, before the subscriptions exist, so the two handlers below are
    // called by hand to bring sound, player and labels to the same values.
    if (volumeSlider) volumeSlider->SetValueWithoutNotify(volume);
    if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(sensitivity);
    OnVolumeChanged(volume);
    OnSensitivityChanged(sensitivity);
    if (volumeSlider) volumeChanged_ = volumeSlider->onValueChanged.Subscribe([this](float v) { OnVolumeChanged(v); });
    // From here the sliders hold the player's values, which is what allows OnDestroy to store
    // them.
    started_ = true;
    if (sensitivitySlider)
        sensitivityChanged_ = sensitivitySlider->onValueChanged.Subscribe([this](float v) { OnSensitivityChanged(v); });
}

void PauseMenu::OnEnable() {
    // The room decides whether it is an example when it starts, which may be after this menu.
    if (Main* main = Main::Instance(); main && main->example && saveButton) saveButton->SetActive(false);
    // The name comes from the loaded save's header; without a loader or header the label is
    // emptied.
    const auto& loader = save_management::SaveManager::Loader();
    if (roomNameText) roomNameText->SetText(loader && loader->GameData ? loader->GameData->roomName : std::string());
}

void PauseMenu::OnDestroy() {
    // A menu that never opened holds its template's values, not the player's.
    if (!started_) return;
    if (volumeSlider) SettingsStore::SetFloat("Volume", volumeSlider->value());
    if (sensitivitySlider) SettingsStore::SetFloat("Sensitivity", sensitivitySlider->value());
}

void PauseMenu::OnVolumeChanged(float value) {
    AudioListener::SetVolume(value);
    if (volumeText) volumeText->SetText(VolumeText(value));
}

void PauseMenu::OnSensitivityChanged(float value) {
    if (world::Player* player = world::Player::Instance()) player->SetSensitivity(value);
    if (sensitivityText) sensitivityText->SetText(SensitivityText(value));
}

void PauseMenu::Home() {
    save_management::SaveManager* saver = save_management::SaveManager::Instance();
    // Staying is the safe answer when nothing could be written: the notice says why.
    if (saver && saver->SaveData()) MainMenu();
}

void PauseMenu::ExitWithoutSave() {
    if (!warningDialog) return;
    // The dialog may be answered after this menu is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    Ref<PauseMenu> self(this);
    warningDialog->Show([self] {
        if (PauseMenu* menu = self.get()) menu->MainMenu();
    });
}

void PauseMenu::MainMenu() {
    // The flag is not reset, so a second click, or Restart after this, does not request another
    // load.
    if (leaving_) return;
    leaving_ = true;
    engine().scenes().LoadScene(kMainMenuScene);
    // The hook can be empty, so it is tested before it is called.
    if (const auto& save = BitcoinHook::Save()) save();
}

void PauseMenu::Restart() {
    if (leaving_) return;
    leaving_ = true;
    // The pause menu's own scene is the room, whichever scene is active.
    Scene* room = gameObject().scene();
    engine().scenes().LoadScene(room ? room->buildIndex() : engine().scenes().GetActiveScene().buildIndex());
}

}  // namespace qx::frame
