#pragma once

#include <deque>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Animator;
class Text;
}  // namespace qx::platform

namespace qx::ui {

// The message box of the game's menus. Messages sent while one is showing wait their turn; OK
// shows the next one, or closes the box when there is none.
class MessageBox : public platform::Component {
public:
    std::string openParameter = "Open";  // the animator's bool that opens the box
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Animator> animator;
    std::deque<std::string> messages;
    bool displaying = false;

    void Show(const std::string& message);
    void Ok();
};

}  // namespace qx::ui
