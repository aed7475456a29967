/*
 * Shows messages one at a time, with a queue behind the visible one. After Show of A, B and C, A
 * is visible; two calls of Ok bring B and C, and a third closes the box.
 */
#include "ui/MessageBox.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace qx::ui {

void MessageBox::Show(const std::string& message) {
    if (displaying) {
        messages.push_back(message);
        return;
    }
    if (platform::Animator* a = animator.get()) a->SetBool(openParameter, true);
    if (platform::Text* t = text.get()) t->SetText(message);
    displaying = true;
}

void MessageBox::Ok() {
    if (!messages.empty()) {
        if (platform::Text* t = text.get()) t->SetText(messages.front());
        // Removed only after use, since front() refers to the string inside the queue.
        messages.pop_front();
        return;
    }
    if (platform::Animator* a = animator.get()) a->SetBool(openParameter, false);
    displaying = false;
}

}  // namespace qx::ui
