/*
 * Redraws two labels from the cloud-save state whenever that state or the language changes, and
 * makes one button sign in or out by the state at the moment it is pressed.
 */
#include "online/CloudSaveMenu.h"

#include "frame/Localization.h"
#include "online/CloudSave.h"
#include "platform/ui/Text.h"

namespace qx::online {

using frame::Localization;

void CloudSaveMenu::Awake() {
    subscriptions_.push_back(CloudSave::SignedInChanged().Subscribe([this] { Refresh(); }));
    subscriptions_.push_back(Localization::LanguageChanged().Subscribe([this] { Refresh(); }));
    // The events report only later changes, so the first drawing is done here.
    Refresh();
}

// Both handlers capture this, so they have to go before the component does.
void CloudSaveMenu::OnDestroy() { subscriptions_.clear(); }

void CloudSaveMenu::Login() {
    if (CloudSave::SignedIn()) CloudSave::SignOut();
    else CloudSave::SignIn(true);
}

void CloudSaveMenu::Refresh() {
    const bool in = CloudSave::SignedIn();
    if (loginInfo) {
        loginInfo->SetText(in ? Localization::GetText("Logged In") : Localization::GetText("Logged Out"));
        loginInfo->SetColor(in ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1});
    }
    if (login) login->SetText("[" + (in ? Localization::GetText("Logout") : Localization::GetText("Login")) + "]");
}

}  // namespace qx::online
