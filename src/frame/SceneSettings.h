#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "save/GameData.h"

namespace qx::platform {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace qx::platform
namespace qx::save_management {
class DataLoader;
}

namespace qx::frame {

// The new-room form: a name, a room layout, gravity, hardcore and (unless hardcore) a start
// with more cash. Create writes the new save and opens it.
class SceneSettings : public platform::Component {
public:
    static constexpr std::int32_t kStartCash = 2000;
    static constexpr std::int32_t kMoreCash = 100000;

    platform::Ref<platform::InputField> inputName;
    platform::Ref<platform::Button> leftRoomButton;
    platform::Ref<platform::Button> rightRoomButton;
    platform::Ref<platform::GameObject> moreCash;          // the option's group, hidden while hardcore
    platform::Ref<platform::Toggle> moreCashToggle;
    platform::Ref<platform::Text> roomText;
    // The form's switches, when it shows them: they call SetGravity and SetHardcore.
    platform::Ref<platform::Toggle> gravityToggle;
    platform::Ref<platform::Toggle> hardcoreToggle;
    std::vector<std::string> roomsName;  // translation keys, one per layout
    int room = 0;
    bool gravity = true;
    bool hardcore = false;

    void NextRoom();
    void PreviousRoom();
    void SetGravity(bool value);
    void SetHardcore(bool value);
    // Writes and opens the room; the new loader, or null when the name is empty or it failed.
    std::shared_ptr<save_management::DataLoader> Create();
    // The header of a new room as the form fills it in.
    static save_management::GameData NewHeader(const std::string& name, int room, bool gravity, bool hardcore, bool moreCash);

    void Start() override;
    void OnEnable() override;

private:
    void RefreshRoom();
    platform::Subscription languageChanged_;
};

}  // namespace qx::frame
