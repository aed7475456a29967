#pragma once

#include <cstdint>
#include <string>

#include "component/software/App.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Image;
class InputField;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// The user's settings: the log-in picture, the user name, the log-in password (the boot drive's
// lock) and the desktop background. Each change goes to the system at once.
class Personalization : public App {
public:
    platform::Ref<platform::Text> editPictureText;
    platform::Ref<platform::Image> userPicture;
    platform::Ref<platform::InputField> userNameInput, passwordInput;

    void Start() override;
    void EditPicture();
    void EditUserName();
    void EditPassword();
    void OnEndEditUserName(const std::string& name);
    void OnEndEditPassword(const std::string& password);
    void ChangeBackground(std::int32_t index);
    void CustomBackground();

private:
    void RefreshPicture();
    void Edit(platform::InputField* input);
    void Lock(platform::InputField* input);
    platform::Sequence LockAtEndOfFrame(platform::Ref<platform::InputField> input);
};

}  // namespace qx::component::software
