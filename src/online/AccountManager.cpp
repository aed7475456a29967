/*
 * Signs the player in and out and publishes the account state through events that the menus can
 * follow. Login and registration run as sequences: a registration continues into a login, a login
 * yields a token, and AccountInfo exchanges the token for the user's details. The signed-in user
 * is static and outlives the component, while the token is also kept in the credential store, so
 * Start can resume from either. Refresh then fills the display fields and fetches the avatar.
 */
#include "online/AccountManager.h"

#include <algorithm>

#include "online/GameApi.h"
#include "online/WebRecords.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/SettingsStore.h"

namespace qx::online {

using platform::CredentialStore;
using platform::HttpRequest;
using platform::Log;
using platform::Ref;
using platform::Sequence;

namespace {
Ref<AccountManager> g_instance;

// A function-local static, so the user is created on first use and stays when the manager's object
// is destroyed.
std::optional<User>& SignedIn() {
    static std::optional<User> user;
    return user;
}

// A token goes into a header later: anything that could not travel there is refused now.
bool UsableToken(const std::string& token) {
    // Accepts 1 to 4096 characters from 0x21 to 0x7E, so spaces, line breaks, control characters
    // and non-ASCII bytes are refused.
    return !token.empty() && token.size() <= 4096 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}
}  // namespace

AccountManager* AccountManager::Instance() { return g_instance.get(); }
const std::optional<User>& AccountManager::User() { return SignedIn(); }
void AccountManager::SetUser(std::optional<online::User> user) { SignedIn() = std::move(user); }

// With a manager present this may also prompt the player, as Ready does; without one it just
// reports whether a user is set.
bool AccountManager::IsReady() {
    if (AccountManager* m = Instance()) return m->Ready();
    return User().has_value();
}

std::string AccountManager::userUrl() { return GameApi::Url("/user"); }
std::string AccountManager::GetAvatarUrlById(const std::string& id) { return userUrl() + "/avatars/" + id; }

void AccountManager::Awake() { g_instance = this; }

void AccountManager::OnDestroy() {
    // A newer manager may have taken the place already, so the pointer is cleared just when it
    // still refers to this one.
    if (g_instance.get() == this) g_instance = nullptr;
}

void AccountManager::Start() {
    if (!mainAvatar) mainAvatar = defaultAvatar;
    // A user left from an earlier scene is shown without asking the server again; otherwise a
    // stored token has to pass AccountInfo first.
    if (User()) {
        Refresh();
        return;
    }
    auto token = CredentialStore::Get(kTokenKey);
    if (token && !token->empty()) StartSequence(AccountInfo(*token));
}

// More than a query: when nobody is signed in it asks the player to wait if a check is running, or
// requests the login menu.
bool AccountManager::Ready() {
    if (User()) return true;
    if (isLoading) MessageShown.Raise(kWaitMessage);
    else MenuRequested.Raise("Login");
    return false;
}

void AccountManager::OpenAccountMenu() {
    if (isLoading) {
        MessageShown.Raise(kWaitMessage);
        return;
    }
    MenuRequested.Raise(User() ? "Manage" : "Login");
}

void AccountManager::Login(const std::string& username, const std::string& password) {
    if (username.empty() || password.empty()) return;
    StartSequence(LoginSequence(username, password));
}

void AccountManager::Register(const std::string& username, const std::string& email, const std::string& password) {
    if (username.empty() || email.empty() || password.empty()) return;
    StartSequence(RegisterSequence(username, email, password));
}

void AccountManager::Logout() {
    // Running sequences stop first, since an AccountInfo still waiting could otherwise set the
    // user again after the logout. They no longer reach their own clean-up, so the loading flags
    // are reset by hand below.
    StopAllSequences();
    SetUser(std::nullopt);
    CredentialStore::Delete(kTokenKey);
    isLoading = false;
    loginInteractable = true;
    loadingVisible = false;
    mainAvatar = defaultAvatar;
    mainUsernameText = "Login";
    Changed.Raise();
    BackRequested.Raise();
}

void AccountManager::Refresh() {
    const auto& user = User();
    if (!user) return;
    displayText = user->username;
    emailText = user->email;
    auto date = platform::DateTime::Parse(user->registrationDate);
    // A date that cannot be parsed is shown as the server sent it.
    registrationDateText = date ? date->ToShortDateString() : user->registrationDate;
    mainUsernameText = user->username;
    Changed.Raise();
    RefreshAvatar();
}

void AccountManager::RefreshAvatar() {
    if (const auto& user = User()) StartSequence(AvatarSequence(user->userId));
}

Sequence AccountManager::AvatarSequence(std::int32_t userId) {
    // If the callback is not called, mainAvatar keeps its earlier picture, and that one is copied
    // to avatar below.
    co_await GameApi::GetTexture(GetAvatarUrlById(userId), [this](std::shared_ptr<platform::Texture2D> t) { mainAvatar = std::move(t); });
    avatar = mainAvatar;
    Changed.Raise();
}

// The token is taken by value because the sequence goes on after the caller has returned. While
// isLoading is set, Ready and OpenAccountMenu answer with the wait message.
Sequence AccountManager::AccountInfo(std::string token) {
    isLoading = true;
    loginInteractable = false;
    Changed.Raise();

    HttpRequest request = HttpRequest::Get(userUrl() + "/me");
    request.SetRequestHeader("Authorization", token);
    co_await request;
    co_await platform::Wait(kCheckDelay);
    loginInteractable = true;

    std::optional<MeResponse> me;
    // Starts as the request's error and is replaced when the reply arrived but could not be
    // decoded, so the log names the step that failed.
    std::string error = request.error();
    if (request.succeeded()) {
        try {
            me = MeResponse::FromJson(request.text());
        } catch (const platform::DecodeError& e) {
            error = std::string("the account reply could not be read: ") + e.what();
        }
    }
    if (me) {
        // The user must be set before Refresh, which reads it and returns early when there is
        // none.
        SetUser(online::User{token, me->id, me->username, me->email, me->registrationDate});
        Refresh();
    } else {
        // Any failure ends the stored sign-in, also a missing network: the player signs in again.
        Log::Error("the sign-in could not be checked: " + error);
        CredentialStore::Delete(kTokenKey);
    }
    isLoading = false;
    Changed.Raise();
}

Sequence AccountManager::LoginSequence(std::string username, std::string password) {
    loadingVisible = true;
    Changed.Raise();

    HttpRequest request = HttpRequest::PostJson(userUrl() + "/login", LoginRequest{username, password}.ToJson());
    // The request body is already built, so this copy is not kept during the wait.
    password.clear();
    co_await request;
    const std::string token = request.succeeded() ? request.text() : std::string();
    if (request.succeeded() && UsableToken(token)) {
        // A failed store does not stop the login: the token is passed on directly, and just the
        // next start of the game will lack it.
        if (!CredentialStore::Set(kTokenKey, token)) Log::Warning("the sign-in could not be stored; it lasts until the game closes");
        StartSequence(AccountInfo(token));
        BackRequested.Raise();
    } else {
        Log::Error("login failed: " + (request.succeeded() ? std::string("the server sent no usable token") : request.error()));
        // Two failures meet here: a refused or failed request shows the message drawn from its
        // reply, while a successful one with an unusable token has a fixed text.
        MessageShown.Raise(request.succeeded() ? std::string("The server sent an unusable sign-in.") : GameApi::ReplyMessage(request));
        PasswordCleared.Raise();
    }
    loadingVisible = false;
    Changed.Raise();
}

Sequence AccountManager::RegisterSequence(std::string username, std::string email, std::string password) {
    loadingVisible = true;
    Changed.Raise();
    HttpRequest request = HttpRequest::PostJson(userUrl() + "/register", RegisterRequest{username, email, password}.ToJson());
    co_await request;
    // The login that may follow sets the loading display again itself, so it is cleared here for
    // both outcomes.
    loadingVisible = false;
    Changed.Raise();
    if (!request.succeeded()) {
        password.clear();
        Log::Error("registration failed: " + request.error());
        MessageShown.Raise(GameApi::ReplyMessage(request));
        PasswordCleared.Raise();
        co_return;
    }
    // A new account is signed in with the same name and password, which is why the request above
    // took copies and the password is cleared just on failure.
    StartSequence(LoginSequence(std::move(username), std::move(password)));
}

}  // namespace qx::online
