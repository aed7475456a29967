/*
 * Fills the settings window from the operating system and writes the user's changes straight back
 * to it. The two text fields rest read-only: an edit handler unlocks one, the end of the edit
 * stores the text, and Lock makes it read-only again. Pictures come from the system's file
 * selection, whose answer arrives through a callback. Without a system the handlers change no
 * setting.
 */
#include "component/software/Personalization.h"

#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;
using frame::Localization;

void Personalization::Start() {
    App::Start();
    RefreshPicture();
    os::OperatingSystem* os = system.get();
    if (!os) return;
    if (InputField* input = userNameInput.get()) {
        // Set without notification because this only shows the stored name and is no edit by the
        // user.
        input->SetTextWithoutNotify(os->UserName());
        input->SetInteractable(false);
    }
    if (InputField* input = passwordInput.get()) {
        input->SetTextWithoutNotify(os->BootPassword());
        input->SetInteractable(false);
    }
}

void Personalization::RefreshPicture() {
    const os::OperatingSystem* os = system.get();
    if (!os) return;
    if (Image* image = userPicture.get()) {
        image->SetSprite(nullptr);
        image->SetTexture(os->UserPicture());
    }
    if (Text* caption = editPictureText.get()) {
        caption->SetText(Localization::GetText(os->UserPicturePath().empty() ? "Edit" : "Clear"));
    }
}

void Personalization::EditPicture() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    // One handler does both jobs: with a picture path stored it clears the path and stops here,
    // and with an empty path it goes on to choose a file, matching the Clear or Edit caption.
    if (!os->UserPicturePath().empty()) {
        os->SetUserPicturePath("");
        RefreshPicture();
        return;
    }
    // The callback may run after this window is gone, so it holds a Ref and looks up the window
    // and its system again before using them.
    Ref<Personalization> self(this);
    os->SelectFile(".pic", [self](std::shared_ptr<File> file) {
        Personalization* app = self.get();
        os::OperatingSystem* system = app ? app->system.get() : nullptr;
        if (!system || !file) return;
        system->SetUserPicturePath(file->path);
        app->RefreshPicture();
    });
}

void Personalization::Edit(InputField* input) {
    if (!input) return;
    input->SetInteractable(true);
    input->ActivateInputField();
}

void Personalization::EditUserName() { Edit(userNameInput.get()); }
void Personalization::EditPassword() { Edit(passwordInput.get()); }

void Personalization::Lock(InputField* input) {
    // An edit that ends as the window closes has no frame left to wait for.
    if (!isActiveAndEnabled()) {
        if (input) input->SetInteractable(false);
        return;
    }
    StartSequence(LockAtEndOfFrame(input));
}

// Takes a Ref rather than a pointer, since the field can be destroyed during the wait.
Sequence Personalization::LockAtEndOfFrame(Ref<InputField> input) {
    co_await EndOfFrame();
    if (InputField* field = input.get()) field->SetInteractable(false);
}

void Personalization::OnEndEditUserName(const std::string& name) {
    os::OperatingSystem* os = system.get();
    if (os) {
        // An empty name is refused and the stored one shown again, whereas OnEndEditPassword
        // stores an empty password as given.
        if (name.empty()) {
            if (InputField* input = userNameInput.get()) input->SetTextWithoutNotify(os->UserName());
        } else {
            os->SetUserName(name);
        }
    }
    Lock(userNameInput.get());
}

void Personalization::OnEndEditPassword(const std::string& password) {
    if (os::OperatingSystem* os = system.get()) {
        if (Storage* boot = os->FileManager().Drive(0)) boot->password = password;
    }
    Lock(passwordInput.get());
}

void Personalization::ChangeBackground(std::int32_t index) {
    if (os::OperatingSystem* os = system.get()) os->UpdateBackground(index);
}

void Personalization::CustomBackground() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    Ref<Personalization> self(this);
    os->SelectFile(".pic", [self](std::shared_ptr<File> file) {
        Personalization* app = self.get();
        os::OperatingSystem* system = app ? app->system.get() : nullptr;
        if (system && file) system->UpdateBackground(file->path, file->content);
    });
}

}  // namespace qx::component::software
