#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace qx::platform
namespace qx::frame {
class MenuManager;
}
namespace qx::ui {
class MessageBox;
}

namespace qx::online {

class AccountManager;

// The account's controls in the menu scene: the account button on the main page, the "Login"
// page (with sign-up) and the "Manage" page, drawn from the scene's AccountManager.
class AccountMenu : public platform::Component {
public:
    platform::Ref<platform::Image> mainAvatar;
    platform::Ref<platform::Text> mainUsernameText;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::Button> loginButton;
    platform::Ref<platform::Button> registerButton;
    platform::Ref<platform::InputField> usernameInput;
    platform::Ref<platform::InputField> passwordInput;
    platform::Ref<platform::InputField> emailInput;  // only for a new account
    platform::Ref<platform::Image> avatar;
    platform::Ref<platform::Text> displayText;
    platform::Ref<platform::Text> emailText;
    platform::Ref<platform::Text> registrationDateText;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Ref<frame::MenuManager> menuManager;
    platform::Ref<AccountManager> account;

    void Login();
    void Register();

    // Follows the account manager's state and requests; called once the fields are set.
    void Connect();

private:
    void Redraw();
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
