/*
 * Keeps the account widgets in step with an AccountManager, which holds the state and makes the
 * requests. Connect subscribes to its events once the fields are set; state changes lead to
 * Redraw, which copies the manager's values into the widgets, and the other events become message
 * boxes, page changes or a cleared password. In the other direction, Login and Register pass the
 * typed text to the manager.
 */
#include "content/menu/online/AccountMenu.h"

#include "frame/Localization.h"
#include "frame/MenuManager.h"
#include "online/AccountManager.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/MessageBox.h"

namespace qx::online {

using namespace qx::platform;

namespace {
void ShowPicture(Image* image, const std::shared_ptr<Texture2D>& texture) {
    // A null texture leaves the old picture in place, and an unchanged one costs nothing. White is
    // set with the texture because the image colour tints it.
    if (!image || !texture || image->texture() == texture) return;
    image->SetTexture(texture);
    image->SetColor(Color::white());
}
}  // namespace

void AccountMenu::Connect() {
    // A second call returns here, so no event gets handled twice.
    if (!account || !subscriptions_.empty()) return;
    subscriptions_.push_back(account->Changed.Subscribe([this] { Redraw(); }));
    // The account button's "Login" follows the language.
    subscriptions_.push_back(frame::Localization::LanguageChanged().Subscribe([this] {
        // Language changes don't come from the account and can arrive when it is gone, whereas
        // Redraw uses it without a check.
        if (account) Redraw();
    }));
    subscriptions_.push_back(account->MessageShown.Subscribe([this](const std::string& text) {
        // Only the wait message is looked up for translation; other texts are shown as they come.
        if (messageBox) messageBox->Show(text == AccountManager::kWaitMessage ? frame::Localization::GetText(text) : text);
    }));
    subscriptions_.push_back(account->MenuRequested.Subscribe([this](const std::string& name) {
        if (menuManager) menuManager->ShowMenu(name);
    }));
    subscriptions_.push_back(account->BackRequested.Subscribe([this] {
        // At depth 1 there is no earlier page to return to, so the request is ignored.
        if (menuManager && menuManager->depth() > 1) menuManager->Back();
    }));
    subscriptions_.push_back(account->PasswordCleared.Subscribe([this] {
        if (passwordInput) passwordInput->SetText("");
    }));
    // Changed reports later changes only, so the current state is drawn once here.
    Redraw();
}

void AccountMenu::Login() {
    if (account && usernameInput && passwordInput) account->Login(usernameInput->text(), passwordInput->text());
}

void AccountMenu::Register() {
    if (account && usernameInput && passwordInput && emailInput)
        account->Register(usernameInput->text(), emailInput->text(), passwordInput->text());
}

void AccountMenu::Redraw() {
    // The account must be set: callers check it or are called by it.
    const AccountManager& a = *account;
    const bool signedIn = AccountManager::User().has_value();
    if (mainUsernameText) mainUsernameText->SetText(signedIn ? a.mainUsernameText : frame::Localization::GetText("Login"));
    // Signed out, the default avatar replaces the last user's picture. Signed in, a picture still
    // missing leaves the current one showing.
    if (!signedIn && mainAvatar && a.defaultAvatar) mainAvatar->SetTexture(a.defaultAvatar);
    if (signedIn) ShowPicture(mainAvatar.get(), a.mainAvatar);
    ShowPicture(avatar.get(), a.avatar);
    if (loading) loading->SetActive(a.loadingVisible || a.isLoading);
    // Both buttons are also locked while loading is visible, so a request can't be sent again
    // meanwhile.
    if (loginButton) loginButton->SetInteractable(a.loginInteractable && !a.loadingVisible);
    if (registerButton) registerButton->SetInteractable(a.loginInteractable && !a.loadingVisible);
    if (displayText) displayText->SetText(a.displayText);
    if (emailText) emailText->SetText(a.emailText);
    if (registrationDateText) registrationDateText->SetText(a.registrationDateText);
}

}  // namespace qx::online
