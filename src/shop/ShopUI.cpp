/*
 * Shows one shop item and turns presses of its button into either an unlock or a purchase. Init
 * binds the item and fills the texts, then UpdateButton picks the locked, purchasable or sold-out
 * look. ButtonDown asks IsUnlocked at each press, so the same listener serves both stages. Through
 * CanBuy the owner tells an unlocked entry whether the money suffices.
 */
#include "shop/ShopUI.h"

#include <charconv>

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "shop/ShopItem.h"
#include "world/Item.h"

namespace qx::shop {

using frame::Localization;

std::string ShopUI::EntryName(const std::string& itemName) { return world::Item::TranslateBracket(itemName); }

std::string ShopUI::PriceText(int price) { return std::to_string(price) + "$"; }

std::string ShopUI::BitcoinText(float bitcoin) {
    // A plain decimal: 0.00005, never 5e-05.
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 0.1 stays 0.1. The longest float in this form fits in 64 characters. No terminator is
    // written, hence the string is built up to the end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, bitcoin, std::chars_format::fixed).ptr;
    return std::string(buffer, end) + " BTC";
}

bool ShopUI::soldOut() const { return !item || !item->spawn; }

// Call it once per entry: each call with an item adds the listeners again, and one press would
// then act twice.
void ShopUI::Init(std::shared_ptr<const ShopItem> shown) {
    item = std::move(shown);
    if (!item) return;
    platform::Ref<ShopUI> self(this);
    if (button) {
        button->onClick.AddListener([self] {
            if (self) self->ButtonDown();
        });
    }
    if (more) {
        more->onClick.AddListener([self] {
            if (self) self->ShowMore();
        });
    }
    if (icon) icon->SetSprite(item->sprite);
    if (nameText) nameText->SetText(EntryName(item->itemName));
    if (priceText) priceText->SetText(PriceText(item->price));
    if (bitcoinText) bitcoinText->SetText(BitcoinText(item->bitcoin));
    if (more) more->gameObject().SetActive(!item->description.empty());
    UpdateButton();
}

void ShopUI::UpdateButton() {
    if (!item) return;
    const bool unlocked = item->IsUnlocked();
    if (priceText) priceText->gameObject().SetActive(unlocked);
    if (bitcoinText) bitcoinText->gameObject().SetActive(!unlocked);
    if (unlocked) {
        if (buttonText) buttonText->SetText(Localization::GetText("Purchase"));
        if (soldOut()) {
            if (button) button->SetInteractable(false);
            if (buttonText) buttonText->SetText(Localization::GetText("Sold Out"));
        }
    } else if (buttonText) {
        buttonText->SetText(Localization::GetText("Unlock"));
    }
}

void ShopUI::CanBuy(bool canBuy) {
    if (priceText) priceText->SetColor(canBuy ? affordableColor : unaffordableColor);
    // Money alone does not enable a sold-out entry.
    if (button) button->SetInteractable(canBuy && !soldOut());
}

void ShopUI::ButtonDown() {
    if (!item) return;
    if (item->IsUnlocked()) {
        OnBuy.Raise(*item);
        return;
    }
    const float balance = BitcoinManager::Bitcoin();
    // An exact match is enough: a balance of 0.5 against 0.5 unlocks and leaves 0.
    if (balance >= item->bitcoin) {
        BitcoinManager::SetBitcoin(balance - item->bitcoin);
        BitcoinManager::Save();
        item->Unlock();
        // Runs after Unlock, because it reads the unlocked state to swap the bitcoin price for the
        // money price.
        UpdateButton();
        // The button served the unlock; from now on it buys, so it follows the balance.
        if (frame::Main* main = frame::Main::Instance()) CanBuy(main->Money() >= item->price);
        return;
    }
    if (frame::Main* main = frame::Main::Instance())
        main->FadeText("<color=red>" + Localization::GetText("Not enough Bitcoin") + "</color>");
}

void ShopUI::ShowMore() {
    if (!item) return;
    frame::Main* main = frame::Main::Instance();
    if (!main) return;
    main->FadeText(item->translateDescription ? Localization::GetText(item->description) : item->description);
}

}  // namespace qx::shop
