#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class Image;
class Text;
}  // namespace qx::platform

namespace qx::shop {

struct ShopItem;

// One entry of the shop on screen (the room's shop panel and the computer's market): the item's
// icon, name and price, and one button that buys it, or unlocks it with bitcoin first.
class ShopUI : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> nameText, priceText, bitcoinText, buttonText;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Button> more;  // shows the description; hidden when there is none
    // Raised with the item when the button of an unlocked entry is pressed.
    platform::Event<const ShopItem&> OnBuy;
    std::shared_ptr<const ShopItem> item;
    // The price's colour while it can be paid, and while it cannot.
    platform::Color affordableColor{0, 0, 0, 1};
    platform::Color unaffordableColor{1, 0, 0, 1};

    void Init(std::shared_ptr<const ShopItem> shown);
    void UpdateButton();
    void CanBuy(bool canBuy);
    void ButtonDown();
    void ShowMore();

    bool soldOut() const;
    // The shown name: one translation key in braces is replaced by its text.
    static std::string EntryName(const std::string& itemName);
    // "120$" and "0.5 BTC".
    static std::string PriceText(int price);
    static std::string BitcoinText(float bitcoin);
};

}  // namespace qx::shop
