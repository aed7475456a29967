#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Animator;
}

namespace qx::ui {

// A yes/no question of the game's menus (deleting a save, leaving without saving): Yes runs the
// action it was shown with, No just closes it.
class ConfirmationDialog : public platform::Component {
public:
    std::string parameter = "Open";  // the animator's bool that opens the dialog
    platform::Ref<platform::Animator> animator;
    std::function<void()> callback;

    void Show(std::function<void()> action);
    void Yes();
    void No();
};

}  // namespace qx::ui
