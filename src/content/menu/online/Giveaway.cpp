/*
 * Joins a giveaway page to its GiveawayCodes: Claim passes on the typed code, Changed redraws the
 * controls and Rewarded leads to Pay. Connect has to run after codes is set, since it makes these
 * subscriptions.
 */
#include "content/menu/online/Giveaway.h"

#include "frame/Localization.h"
#include "frame/Main.h"
#include "online/GiveawayCodes.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

namespace qx::online {

using namespace qx::platform;

void Giveaway::Connect() {
    // Existing subscriptions mark the page as connected. A second call would otherwise subscribe
    // again and pay each reward twice.
    if (!codes || !subscriptions_.empty()) return;
    subscriptions_.push_back(codes->Changed.Subscribe([this] { Redraw(); }));
    subscriptions_.push_back(codes->Rewarded.Subscribe([](std::int32_t cash, float btc) { Pay(cash, btc); }));
    Redraw();
}

void Giveaway::Claim() {
    if (codes && codeInput) codes->Claim(codeInput->text());
}

// Cash needs a running Main to receive it, while bitcoin goes through static calls and is added
// either way. A zero amount is skipped.
void Giveaway::Pay(std::int32_t cash, float btc) {
    if (cash != 0) {
        if (frame::Main* main = frame::Main::Instance()) {
            main->SetMoney(main->Money() + cash, false);
        } else {
            Log::Warning("a giveaway's cash came with no room open: " + std::to_string(cash));
        }
    }
    if (btc != 0) shop::BitcoinManager::SetBitcoin(shop::BitcoinManager::Bitcoin() + btc);
}

void Giveaway::Redraw() {
    const GiveawayCodes& c = *codes;
    if (home) home->SetActive(c.homeVisible);
    if (thankYou) thankYou->SetActive(c.thankYouVisible);
    // An empty text leaves the message already shown in place.
    if (infoText && !c.infoText.empty()) infoText->SetText(frame::Localization::GetText(c.infoText));
    if (claimButton) claimButton->SetInteractable(c.claimInteractable);
}

}  // namespace qx::online
