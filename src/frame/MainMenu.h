#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AsyncOperation;
class GameObject;
class Text;
}  // namespace qx::platform
namespace qx::save_management {
class DataLoader;
}
namespace qx::ui {
class MessageBox;
}

namespace qx::frame {

class MenuManager;

// The main menu scene's controller: the title, the tutorial prompt, and the way into every
// room — a save, an example or a new room all become a DataLoader in SaveManager::Loader and
// the room scene of its layout, loaded behind the loading screen.
class MainMenu : public platform::Component {
public:
    static MainMenu* Instance() { return instance_; }
    static constexpr int kFirstRoomScene = 3;

    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> loadingText;
    int startRoomSceneIndex = kFirstRoomScene;  // the scene of room layout 0
    platform::Ref<MenuManager> menuManager;
    platform::Ref<platform::GameObject> guideToTutorial;
    int tutorialVersion = 1;  // raise it when the tutorial changes: the prompt shows again
    bool showLine = false;
    std::string gameName = "Vexlor";
    // Where a room that cannot be opened says why.
    platform::Ref<ui::MessageBox> messageBox;

    // Opens an example room from the read-only assets ("Examples/" + name + ".qx").
    bool LoadExample(const std::string& name);
    // The same from anywhere: through the menu when it is open, else straight into the room.
    static bool OpenExample(const std::string& name);
    // Opens the room of a read save: false (with a message) when its layout has no scene.
    bool LoadFile(std::shared_ptr<save_management::DataLoader> loader);
    // Loads a scene behind the loading screen; false when there is no such scene or a load runs.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    void Tutorial();
    void Exit();
    bool loading() const { return loading_; }

    // The title: the first word of the name in orange, then a blinking underscore.
    static std::string TitleText(const std::string& name, bool showLine);
    // The loading screen's text at a progress from 0 to 1.
    static std::string LoadingText(float progress);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool Begin(std::shared_ptr<platform::AsyncOperation> op);
    platform::Sequence Loading(std::shared_ptr<platform::AsyncOperation> op);
    void Blink();
    void Tell(const std::string& key);
    // A shipped example read into a loader; null with the notice's key in `problem`.
    static std::shared_ptr<save_management::DataLoader> ReadExample(const std::string& name, std::string& problem);

    static inline MainMenu* instance_ = nullptr;
    bool loading_ = false;
};

}  // namespace qx::frame
