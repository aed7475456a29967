#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace qx::platform {
class Button;
class GameObject;
}  // namespace qx::platform
namespace qx::ui {
class Switch;
}
namespace qx::component {
class AirConditioner;
}

namespace qx::save_management {

class DataLoader;
class SceneObject;

// The room's saver and loader: rebuilds the room from SaveManager::Loader when the room starts,
// and gathers it into the document and writes it when the player saves.
class SaveManager : public platform::Component {
public:
    static constexpr int width = 128;
    static constexpr int height = 128;

    static SaveManager* Instance() { return instance_; }
    // The save of the room being opened or played; survives scene changes.
    static std::shared_ptr<DataLoader>& Loader();

    platform::Ref<platform::GameObject> saveButton;
    platform::Ref<platform::Button> earnButton;
    std::vector<platform::Ref<SceneObject>> sceneObjects;
    platform::Ref<platform::GameObject> preset;
    platform::Ref<platform::GameObject> acTrigger;
    platform::Ref<platform::Component> acSwitch;
    platform::Ref<component::AirConditioner> airConditioner;
    platform::Ref<ui::Switch> lamp;

    // Writes the room; shows the failure notice and returns false when it could not.
    bool SaveData();
    // Restores the room from Loader; returns how many component restorations failed. Throws
    // when the content cannot be read at all.
    int LoadData();
    // Base64 PNG of the room seen by the main camera, 128 × 128.
    std::string CaptureScreenshot();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline SaveManager* instance_ = nullptr;
};

}  // namespace qx::save_management
