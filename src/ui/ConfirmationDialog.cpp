#include "ui/ConfirmationDialog.h"

#include "platform/ui/Animator.h"

namespace qx::ui {

void ConfirmationDialog::Show(std::function<void()> action) {
    callback = std::move(action);
    if (platform::Animator* a = animator.get()) a->SetBool(parameter, true);
}

void ConfirmationDialog::Yes() {
    // A copy: the action may show the dialog again with another one.
    if (std::function<void()> action = callback) action();
    if (platform::Animator* a = animator.get()) a->SetBool(parameter, false);
}

void ConfirmationDialog::No() {
    if (platform::Animator* a = animator.get()) a->SetBool(parameter, false);
}

}  // namespace qx::ui
