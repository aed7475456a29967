/*
 * Drives the pause menu of a small test room and checks what reaches the stored settings, the save
 * file and the scene loader. The tests load the room by its build index, and those using
 * PausedRoom also show the pause page once, so that its sliders and labels are filled before they
 * are read. Whether the game is leaving is read from the scene loader being busy, and the arrival
 * is awaited frame by frame. The settings, the current loader, the listener volume and the bitcoin
 * hook are static and outlive a room, so their values are set up front or put back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frame/BitcoinHook.h"
#include "frame/MenuTestKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Slider.h"

using namespace qx;
using namespace qx::platform;
using frame::PauseMenu;

namespace {

// A room opened from a save, its pause menu shown once so that it has started.
struct PausedRoom {
    test::MenuWorld w;
    // Kept by the fixture so that a test can reread the file at its Path and compare it with the
    // loader in use after a restart.
    std::shared_ptr<save_management::DataLoader> loader;
    PauseMenu* pause = nullptr;
    // The hook is set as the constructor's last step, so calls made while the room loads are not
    // counted.
    int bitcoinSaves = 0;

    // The world member is built first and clears the settings, so values stored by `before`
    // survive and are in place when the room loads.
    explicit PausedRoom(bool withFile = true, const std::function<void()>& before = {}) {
        if (before) before();
        save_management::GameData header = test::Header("Paused Room");
        loader = std::make_shared<save_management::DataLoader>(withFile ? save_management::SaveUtility::GetNewPath("Paused Room") : "",
                                                               header);
        if (withFile) loader->WriteToFile();
        save_management::SaveManager::Loader() = loader;
        w.world.engine().scenes().LoadSceneNow(test::kTestRoomScene);
        w.world.Frame();
        frame::Main::Instance()->ShowPauseMenu();
        w.world.Frame();
        // The parts are recorded while the scene is being built, so they can be read only after
        // the load.
        pause = test::LastRoom().pause;
        frame::BitcoinHook::Save() = [this] { ++bitcoinSaves; };
    }
    // The counting hook captures this fixture, and the hook is static: left in place, a later call
    // would write into a destroyed object.
    ~PausedRoom() { frame::BitcoinHook::Save() = [] {}; }
    bool Leaving() { return w.world.engine().scenes().busy(); }
};

}  // namespace

TEST(PauseMenu, TheSlidersStartFromTheStoredVolumeAndSensitivityAndSayWhatTheyAreSetTo) {
    EXPECT_EQ(PauseMenu::VolumeText(0.5f), "Volume: 50%");
    EXPECT_EQ(PauseMenu::VolumeText(1), "Volume: 100%");
    EXPECT_EQ(PauseMenu::SensitivityText(1.5f), "Sensitivity x1.5");
    EXPECT_EQ(PauseMenu::SensitivityText(2), "Sensitivity x2");
    // One decimal is kept, with 0.25 rounded up to 0.3, and a whole number such as 2 drops its
    // decimal.
    EXPECT_EQ(PauseMenu::SensitivityText(0.25f), "Sensitivity x0.3");

    PausedRoom room(true, [] {
        SettingsStore::SetFloat("Volume", 0.4f);
        SettingsStore::SetFloat("Sensitivity", 2.5f);
    });
    EXPECT_FLOAT_EQ(room.pause->volumeSlider->value(), 0.4f);
    EXPECT_EQ(room.pause->volumeText->text(), "Volume: 40%");
    EXPECT_EQ(room.pause->sensitivityText->text(), "Sensitivity x2.5");
    EXPECT_FLOAT_EQ(world::Player::Instance()->Sensitivity(), 2.5f);
    // The slider passes its value on within the call: the listener and the label are read with no
    // frame in between.
    room.pause->volumeSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_EQ(room.pause->volumeText->text(), "Volume: 70%");
    room.pause->sensitivitySlider->SetValue(1);
    EXPECT_FLOAT_EQ(world::Player::Instance()->Sensitivity(), 1);
    // Leaving the room stores both.
    room.w.world.engine().scenes().LoadSceneNow(0);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Volume"), 0.7f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Sensitivity"), 1);
    AudioListener::SetVolume(1);
}

TEST(PauseMenu, APauseMenuThatNeverOpenedKeepsThePlayersSettings) {
    test::MenuWorld w;
    SettingsStore::SetFloat("Volume", 0.3f);
    save_management::SaveManager::Loader() = std::make_shared<save_management::DataLoader>("", test::Header("Quiet"));
    w.world.engine().scenes().LoadSceneNow(test::kTestRoomScene);
    w.world.Frame();
    // The sliders of a page that was never shown have not taken up the stored values, so storing
    // them on leaving would overwrite the 0.3.
    w.world.engine().scenes().LoadSceneNow(0);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Volume"), 0.3f);
}

TEST(PauseMenu, SaveAndExitLeavesOnlyWhenTheSaveWasWritten) {
    {
        PausedRoom room;
        room.pause->Home();
        EXPECT_TRUE(room.Leaving());
        EXPECT_EQ(room.bitcoinSaves, 1);
        ASSERT_TRUE(room.w.WaitForMenu());
        // A second loader on the same path sees what is on disk, not what the room's own loader
        // holds in memory.
        save_management::DataLoader reread(room.loader->Path);
        reread.LoadFromPath();
        EXPECT_FALSE(reread.GameData->icon.empty());
        EXPECT_TRUE(reread.Content && !reread.Content->empty());
    }
    PausedRoom unsaved(false);  // a room without a file cannot be written
    unsaved.pause->Home();
    EXPECT_FALSE(unsaved.Leaving());
    EXPECT_EQ(unsaved.bitcoinSaves, 0);
    EXPECT_NE(frame::Main::Instance(), nullptr);
}

TEST(PauseMenu, LeavingWithoutSavingAsksFirst) {
    PausedRoom room;
    room.pause->ExitWithoutSave();
    EXPECT_FALSE(room.Leaving());
    // After a refusal the menu must be able to ask again, which the second round relies on.
    test::LastRoom().dialog->No();
    EXPECT_FALSE(room.Leaving());
    room.pause->ExitWithoutSave();
    test::LastRoom().dialog->Yes();
    EXPECT_TRUE(room.Leaving());
    // One call in total over both rounds: bitcoins are stored even when the room is not.
    EXPECT_EQ(room.bitcoinSaves, 1);
    ASSERT_TRUE(room.w.WaitForMenu());
    save_management::DataLoader reread(room.loader->Path);
    reread.LoadFromPath();
    EXPECT_TRUE(reread.GameData->icon.empty());  // never written again
}

TEST(PauseMenu, RestartOpensTheRoomAgainFromItsLoader) {
    PausedRoom room;
    // Changes only the running room. Nothing is saved, so 2000 after the restart shows that the
    // room was rebuilt from its loader.
    frame::Main::Instance()->SetMoney(55, true);
    room.pause->Restart();
    room.pause->Restart();  // a second press changes nothing
    for (int i = 0; i < 4; ++i) room.w.world.Frame();
    ASSERT_NE(frame::Main::Instance(), nullptr);
    EXPECT_EQ(frame::Main::Instance()->Money(), 2000);
    EXPECT_EQ(save_management::SaveManager::Loader(), room.loader);
}

TEST(PauseMenu, AnExampleRoomHidesSaveAndExit) {
    PausedRoom room(false);  // opened without a file: an example
    EXPECT_TRUE(frame::Main::Instance()->example);
    EXPECT_FALSE(room.pause->saveButton->activeSelf());
}
