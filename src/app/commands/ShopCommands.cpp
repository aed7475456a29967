/*
 * Lets scripts use the shop, the coin panel and the bitcoin balance. Commands on a panel first
 * require an open room and then search the scene for it, while the balance and the catalogue are
 * read from their managers without a room check. Buying, earning and cashing out look at the state
 * of the entry or button first, because they call the handlers directly instead of pressing a
 * button.
 */
#include "app/commands/ShopCommands.h"

#include <cmath>
#include <cstdio>

#include "app/console/Console.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "platform/scene/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "shop/BitcoinManager.h"
#include "shop/CoinPanel.h"
#include "shop/Shop.h"
#include "shop/ShopItem.h"
#include "shop/ShopPanel.h"
#include "shop/ShopUI.h"

namespace qx::app {

using namespace qx::platform;
using shop::BitcoinManager;

namespace {

std::string FourDecimals(double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    std::string s = buf;
    // Drops the sign from a value that rounds to zero: -0.00001 is formatted as -0.0000 and
    // returned as 0.0000.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

frame::Main& RoomMain(CommandContext& c) {
    frame::Main* main = frame::Main::Instance();
    if (!main) c.Fail("no room is open");
    return *main;
}

shop::ShopPanel& Panel(CommandContext& c) {
    RoomMain(c);
    auto* panel = FindObjectOfType<shop::ShopPanel>(true);
    if (!panel) c.Fail("the room has no shop");
    return *panel;
}

shop::CoinPanel& Coins(CommandContext& c) {
    RoomMain(c);
    auto* panel = FindObjectOfType<shop::CoinPanel>(true);
    if (!panel) c.Fail("the room has no coin panel");
    return *panel;
}

void Buy(CommandContext& c) {
    if (c.count() == 0) c.Fail("usage: buy NAME");
    const std::string name = c.Rest(0);
    shop::ShopUI* entry = Panel(c).FindEntry(name);
    if (!entry) c.Fail("no shop entry " + name);
    // Only an unlocked entry is refused as sold out; a locked one goes on to ButtonDown even when
    // it is sold out.
    if (entry->soldOut() && entry->item->IsUnlocked()) c.Fail(name + " is sold out");
    entry->ButtonDown();
}

// One line per entry of every page: PAGE | NAME | PRICE$ | state (sold out, locked BTC, buyable).
void List(CommandContext& c) {
    if (c.count() != 0) c.Fail("usage: shop");
    for (const auto& page : shop::Shop::Catalogue().pages) {
        for (const auto& item : page.item) {
            std::string state = "buyable";
            // The lock is tested first, so an item that is both locked and without a spawn is
            // listed as locked.
            if (!item->IsUnlocked()) state = "locked " + shop::ShopUI::BitcoinText(item->bitcoin);
            else if (!item->spawn) state = "sold out";
            c.Print(page.pageName + " | " + shop::ShopUI::EntryName(item->itemName) + " | " + shop::ShopUI::PriceText(item->price) +
                    " | " + state);
        }
    }
}

}  // namespace

void RegisterShopCommands(Console& console) {
    console.Register(
        "bitcoin", [](CommandContext& c) {
            if (c.count() != 0) c.Fail("usage: bitcoin");
            c.Print(FourDecimals(BitcoinManager::Bitcoin()));
        },
        "bitcoin");
    console.Register(
        "set-bitcoin", [](CommandContext& c) {
            if (c.count() != 1) c.Fail("usage: set-bitcoin AMOUNT");
            const double amount = c.Number(0);
            // Infinity and NaN are refused along with negative amounts; zero is allowed.
            if (!std::isfinite(amount) || amount < 0) c.Fail("not an amount: " + c.Arg(0));
            BitcoinManager::SetBitcoin(static_cast<float>(amount));
        },
        "set-bitcoin AMOUNT");
    console.Register(
        "bitcoin save", [](CommandContext& c) {
            if (c.count() != 0) c.Fail("usage: bitcoin save");
            BitcoinManager::Save();
        },
        "bitcoin save");
    console.Register("buy", Buy, "buy NAME");
    // The panels' close buttons are pictures, which `tap` cannot name.
    for (const bool open : {true, false}) {
        // The leading space makes "shop open" and "shop close" names of their own beside the plain
        // "shop" registered below. The handlers capture the word by value, as they outlive this
        // pass of the loop.
        const std::string word = open ? " open" : " close";
        console.Register(
            "shop" + word, [open, word](CommandContext& c) {
                if (c.count() != 0) c.Fail("usage: shop" + word);
                Panel(c).gameObject().SetActive(open);
            },
            "shop" + word);
        console.Register(
            "coins" + word, [open, word](CommandContext& c) {
                if (c.count() != 0) c.Fail("usage: coins" + word);
                Coins(c).gameObject().SetActive(open);
            },
            "coins" + word);
    }
    console.Register("shop", List, "shop");
    console.Register(
        "earn", [](CommandContext& c) {
            if (c.count() > 1) c.Fail("usage: earn [TAPS]");
            const int taps = c.count() == 1 ? c.Integer(0) : 1;
            if (taps < 1) c.Fail("usage: earn [TAPS]");
            shop::CoinPanel& panel = Coins(c);
            for (int i = 0; i < taps; ++i) {
                // Tested before every tap, because EarnCoins is called directly, past the button,
                // and a tap may itself change the button's state. A failure midway does not undo
                // the taps before it.
                if (!panel.earnButton || !panel.earnButton->activeSelf()) c.Fail("the earn button is gone");
                auto* button = panel.earnButton->GetComponent<Button>();
                if (button && !button->interactable()) c.Fail("the earn button is disabled");
                panel.EarnCoins();
            }
        },
        "earn [TAPS]");
    console.Register(
        "cashout", [](CommandContext& c) {
            if (c.count() != 1) c.Fail("usage: cashout AMOUNT");
            shop::CoinPanel& panel = Coins(c);
            frame::Main& main = RoomMain(c);
            // The text is set without a notification, so Refresh has to follow to bring the
            // cash-out button in line with the new amount before its state is read.
            if (panel.cashoutInput) panel.cashoutInput->SetTextWithoutNotify(c.Arg(0));
            panel.Refresh();
            if (panel.cashoutButton && !panel.cashoutButton->interactable()) c.Fail("not enough bitcoin to cash out");
            // Taken before the sale so that the command prints the gain: 100 before and 130 after
            // prints 30, and an unchanged balance prints 0.
            const std::int32_t before = main.Money();
            panel.CashOut();
            c.Print(std::to_string(main.Money() - before));
        },
        "cashout AMOUNT");
    console.Register(
        "deliveries", [](CommandContext& c) {
            if (c.count() != 0) c.Fail("usage: deliveries");
            c.Print(std::to_string(RoomMain(c).ordersWaiting()));
        },
        "deliveries");
}

}  // namespace qx::app
