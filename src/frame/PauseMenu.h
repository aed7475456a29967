#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Slider;
class Text;
}  // namespace qx::platform
namespace qx::ui {
class ConfirmationDialog;
}

namespace qx::frame {

// The room's pause menu: volume and look sensitivity, and the ways out of the room.
class PauseMenu : public platform::Component {
public:
    platform::Ref<platform::Slider> volumeSlider;        // 0 to 1
    platform::Ref<platform::Slider> sensitivitySlider;   // a factor of the look speed
    platform::Ref<ui::ConfirmationDialog> warningDialog;
    platform::Ref<platform::Text> volumeText;
    platform::Ref<platform::Text> sensitivityText;
    // The room's name, shown while the menu is open.
    platform::Ref<platform::Text> roomNameText;
    // The save-and-leave button: hidden in example rooms, which are never written.
    platform::Ref<platform::GameObject> saveButton;

    void OnVolumeChanged(float value);
    void OnSensitivityChanged(float value);
    // Saves, and leaves only when the save succeeded.
    void Home();
    void ExitWithoutSave();
    void MainMenu();
    // Opens the room again from the loader that opened it: its last saved state.
    void Restart();

    static std::string VolumeText(float value);
    static std::string SensitivityText(float value);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    platform::Subscription volumeChanged_;
    platform::Subscription sensitivityChanged_;
    bool leaving_ = false;
    bool started_ = false;
};

}  // namespace qx::frame
