/*
 * Shows one message at a time and queues the rest in order of arrival. Show either displays or
 * queues, and Ok moves on to the next message or closes the box.
 */
#include "component/software/os/MessageBox.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace qx::component::software::os {

using namespace qx::platform;

void MessageBox::Show(const std::string& title, const std::string& message) {
    // Both tests matter: if the box was hidden without Ok, showing_ is still set, and queuing
    // would leave the message waiting behind an invisible button.
    if (showing_ && gameObject().activeSelf()) {
        queue_.emplace_back(title, message);
        return;
    }
    Display(title, message);
}

void MessageBox::Ok() {
    if (!queue_.empty()) {
        // Moved out before pop_front, which destroys the queue's own strings.
        auto [title, message] = std::move(queue_.front());
        queue_.pop_front();
        Display(title, message);
        return;
    }
    showing_ = false;
    gameObject().SetActive(false);
}

void MessageBox::Display(const std::string& title, const std::string& message) {
    if (Text* t = titleText.get()) t->SetText(title);
    if (Text* m = messageText.get()) m->SetText(message);
    showing_ = true;
    gameObject().SetActive(true);
    // Above the other dialogs and the app's window.
    transform().SetAsLastSibling();
}

}  // namespace qx::component::software::os
