#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/User.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Texture2D;
}

namespace qx::online {

// The player's sign-in to the game's web service, one per menu scene. The signed-in User is
// static: it outlives scenes, and each scene's account manager shows it again when it starts.
// The token lives in the protected credential storage under "Token" and nowhere else.
//
// The menus ("Login", "Manage") are drawn by their own pages: they read the state below when
// Changed is raised, and act on the requests it raises (a message, a page to show, going back).
class AccountManager : public platform::Component {
public:
    static constexpr const char* kTokenKey = "Token";
    static constexpr const char* kWaitMessage = "Logging in, please wait.";
    // After the account check's reply, before the sign-in counts (seconds).
    static constexpr double kCheckDelay = 5.0;

    // The account manager of the current scene, or null.
    static AccountManager* Instance();
    static const std::optional<online::User>& User();
    static void SetUser(std::optional<online::User> user);
    // Ready() of the scene's account manager; without one, whether somebody is signed in.
    static bool IsReady();

    // base + "/user/avatars/" + id (an empty id gives the bare prefix).
    static std::string GetAvatarUrlById(const std::string& id);
    static std::string GetAvatarUrlById(std::int32_t id) { return GetAvatarUrlById(std::to_string(id)); }
    static std::string userUrl();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // True when signed in; otherwise asks for the "Login" page (or says to wait while a token
    // is being checked) and returns false.
    bool Ready();
    void OpenAccountMenu();
    // The login form's submit: nothing unless both texts are non-empty.
    void Login(const std::string& username, const std::string& password);
    void Logout();
    // A new account on the service, then signed in with it as Login() does. Nothing unless all
    // three texts are non-empty; a refusal shows the service's reason.
    void Register(const std::string& username, const std::string& email, const std::string& password);
    void Refresh();
    void RefreshAvatar();
    platform::Sequence AccountInfo(std::string token);
    platform::Sequence LoginSequence(std::string username, std::string password);
    platform::Sequence RegisterSequence(std::string username, std::string email, std::string password);

    // State the menus show.
    bool isLoading = false;          // a token is being checked
    bool loginInteractable = true;   // the login page's submit button
    bool loadingVisible = false;     // the login page's busy indicator
    std::string mainUsernameText = "Login";  // the account button: the user name, or the key "Login"
    std::string displayText, emailText, registrationDateText;  // the "Manage" page
    std::shared_ptr<platform::Texture2D> defaultAvatar;
    std::shared_ptr<platform::Texture2D> mainAvatar;  // on the account button
    std::shared_ptr<platform::Texture2D> avatar;      // on the "Manage" page

    platform::Event<> Changed;
    platform::Event<const std::string&> MessageShown;   // for the scene's message box
    platform::Event<const std::string&> MenuRequested;  // ShowMenu(name)
    platform::Event<> BackRequested;                    // Back() in the menu stack
    platform::Event<> PasswordCleared;                  // the login form's password field

private:
    platform::Sequence AvatarSequence(std::int32_t userId);
};

}  // namespace qx::online
