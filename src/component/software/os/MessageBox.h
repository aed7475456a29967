#pragma once

#include <deque>
#include <string>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::component::software::os {

// The operating system's message box, one inside its screen: a title, a message and "OK". Apps
// reach it through OperatingSystem::ShowMessageBox, which also plays the alert sound. A message
// that arrives while one is showing waits its turn, so none is lost: OK shows the next, or
// closes the box when there is none.
class MessageBox : public platform::Component {
public:
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Text> messageText;

    void Show(const std::string& title, const std::string& message);
    void Ok();

    bool Showing() const { return showing_; }
    std::size_t Waiting() const { return queue_.size(); }

private:
    void Display(const std::string& title, const std::string& message);

    std::deque<std::pair<std::string, std::string>> queue_;
    bool showing_ = false;
};

}  // namespace qx::component::software::os
