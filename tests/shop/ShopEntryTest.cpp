/*
 * Exercises a shop entry from stored unlock state, through its widget, to money spent and a box
 * delivered. Each test builds a fresh room, makes items in it and, for widget tests, attaches an
 * entry whose buy event is wired to the room controller. Pressing the button then runs the real
 * purchase path. Results are read from the balance, the settings store, the notice text and the
 * boxes in the scene. Ordinary deliveries need simulated time, so tests advance the clock before
 * counting boxes.
 */
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "component/software/Darknet.h"
#include "content/shop/ShopWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/ShopUI.h"

using namespace qx;
using namespace qx::platform;
using shop::BitcoinManager;
using shop::ShopItem;
using shop::ShopUI;

namespace {

struct Entry : test::ShopRoom {
    // The listener captures this fixture, so the entry may only be pressed while the fixture
    // lives. Without the listener a press would raise OnBuy and no money would move, because the
    // purchase itself belongs to the controller.
    ShopUI& Show(std::shared_ptr<ShopItem> item) {
        GameObject* go = GameObject::Attach(content::shop_widgets::MakeEntry(content::UiStyle::Menu));
        ShopUI& ui = *go->GetComponent<ShopUI>();
        ui.Init(std::move(item));
        ui.OnBuy.AddListener([this](const ShopItem& bought) { main->Buy(bought); });
        return ui;
    }
    // A missing text counts as hidden. Only the object's own active flag is read, so a hidden
    // parent does not change the answer.
    static bool Shown(Text* text) { return text && text->gameObject().activeSelf(); }
};

}  // namespace

// The rig's default bitcoin price is 0, which makes the item unlocked from the start. The missing
// key shows that asking the question writes nothing.
TEST(ShopItem, FreeEntriesAreUnlockedWithoutTouchingTheStore) {
    test::ShopRoom room;
    auto item = room.Item("Case", 90);
    EXPECT_TRUE(item->IsUnlocked());
    EXPECT_FALSE(SettingsStore::HasKey("Unlocked"));
}

TEST(ShopItem, UnlockKeepsEarlierNamesAndAddsAtTheEnd) {
    test::ShopRoom room;
    SettingsStore::SetString("Unlocked", "Alpha,Beta");
    auto item = room.Item("Gamma", 10, 0.5f);
    EXPECT_FALSE(item->IsUnlocked());
    item->Unlock();
    EXPECT_TRUE(item->IsUnlocked());
    EXPECT_EQ(SettingsStore::GetString("Unlocked"), "Alpha,Beta,Gamma");
    // Read once: a later change of the store behind the list's back is not seen.
    ShopItem::ResetUnlocked();
    // The reset drops the list held in memory, so this query reads "Alpha,Beta,Gamma" from the
    // store again and finds Beta in the middle.
    EXPECT_TRUE(room.Item("Beta", 1, 1)->IsUnlocked());
}

// Splitting the text of a missing key yields one empty name, which is kept. Joining "" and "Delta"
// with a comma therefore stores ",Delta", and the leading comma is part of the expected format.
TEST(ShopItem, AnAbsentStoreGivesOneEmptyName) {
    test::ShopRoom room;
    room.Item("Delta", 10, 1)->Unlock();
    EXPECT_EQ(SettingsStore::GetString("Unlocked"), ",Delta");
    EXPECT_EQ(ShopItem::unlockedItem(), (std::vector<std::string>{"", "Delta"}));
}

// Each row fixes one state. Whole braces mark a name to be looked up, so "{Installer USB}" becomes
// "Installer USB Stick", while an unclosed brace stays as typed. A bitcoin price swaps the money
// price for coins and the label for "Unlock"; a sold-out entry keeps its price but cannot be
// clicked.
TEST(ShopUI, ShowsNamePriceAndButtonByState) {
    Entry t;
    struct Case {
        const char* itemName;
        float bitcoin;
        bool soldOut;
        const char* name;
        const char* button;
        bool price, coins, clickable;
    } cases[] = {
        {"Fast Processor", 0, false, "Fast Processor", "Purchase", true, false, true},
        {"{Installer USB}", 0, false, "Installer USB Stick", "Purchase", true, false, true},
        {"Half {Open", 0, false, "Half {Open", "Purchase", true, false, true},
        {"Server", 0.05f, false, "Server", "Unlock", false, true, true},
        {"Quantum", 0, true, "Quantum", "Sold Out", true, false, false},
    };
    for (const Case& c : cases) {
        auto item = t.Item(c.itemName, 120, c.bitcoin, c.soldOut);
        item->itemName = c.itemName;
        ShopUI& ui = t.Show(item);
        EXPECT_EQ(ui.nameText->text(), c.name);
        // The price text is filled in for each row, including the locked one where it is hidden,
        // so it is ready once the item is unlocked.
        EXPECT_EQ(ui.priceText->text(), "120$");
        EXPECT_EQ(ui.buttonText->text(), c.button) << c.itemName;
        EXPECT_EQ(Entry::Shown(ui.priceText.get()), c.price) << c.itemName;
        EXPECT_EQ(Entry::Shown(ui.bitcoinText.get()), c.coins) << c.itemName;
        EXPECT_EQ(ui.button->interactable(), c.clickable) << c.itemName;
    }
    EXPECT_EQ(ShopUI::BitcoinText(0.05f), "0.05 BTC");
    // Small amounts must appear in plain decimals, not in exponent form such as 5e-05.
    EXPECT_EQ(ShopUI::BitcoinText(0.00005f), "0.00005 BTC");
}

TEST(ShopUI, AffordabilityAtTheExactPrice) {
    Entry t;
    ShopUI& ui = t.Show(t.Item("Board", 500));
    ShopUI& sold = t.Show(t.Item("Gone", 1, 0, true));
    // A balance equal to the price is enough: 500 against 500 enables the button, 499 disables it
    // and turns the price to the unaffordable colour.
    for (int money : {500, 499}) {
        const bool can = money >= 500;
        ui.CanBuy(can);
        // Being affordable must not bring a sold-out entry back to life, even at a price of 1.
        sold.CanBuy(true);
        EXPECT_EQ(ui.button->interactable(), can);
        EXPECT_EQ(ui.priceText->color() == ui.unaffordableColor, !can);
        EXPECT_FALSE(sold.button->interactable());
    }
}

TEST(ShopUI, BuyingSpendsAndDeliversAtTheDoor) {
    Entry t;
    t.main->SetMoney(1000, true);
    ShopUI& ui = t.Show(t.Item("Box", 300));
    ui.ButtonDown();
    EXPECT_EQ(t.main->Money(), 700);
    // The money leaves at once (1000 - 300 = 700) but the box does not come until time passes; 6
    // simulated seconds are enough for it.
    EXPECT_EQ(t.Boxes(), 0u);
    t.world.Advance(6);
    ASSERT_EQ(t.Boxes(), 1u);
    EXPECT_EQ(FindObjectOfType<world::Item>()->transform().position(), t.door->position());
}

TEST(ShopUI, ShortOfCashChangesNothing) {
    Entry t;
    t.main->SetMoney(100, true);
    t.Show(t.Item("Box", 300)).ButtonDown();
    EXPECT_EQ(t.main->Money(), 100);
    // The same wait as for a successful purchase, so a late delivery would be caught as well.
    t.world.Advance(6);
    EXPECT_EQ(t.Boxes(), 0u);
}

TEST(ShopUI, UnlockPaysBitcoinOnceAndThenBuys) {
    Entry t;
    BitcoinManager::SetBitcoin(0.5f);
    // The first press pays 0.2 of the 0.5 bitcoin and leaves 0.3. The second finds the item
    // unlocked and pays 900 of the 2000 in cash, leaving 1100 with the bitcoin untouched.
    ShopUI& ui = t.Show(t.Item("Server", 900, 0.2f));
    ui.ButtonDown();
    EXPECT_NEAR(BitcoinManager::Bitcoin(), 0.3f, 1e-6);
    EXPECT_NEAR(SettingsStore::GetFloat("Bitcoin"), 0.3f, 1e-6);  // saved at once
    EXPECT_EQ(SettingsStore::GetString("Unlocked"), ",Server");
    EXPECT_EQ(ui.buttonText->text(), "Purchase");
    EXPECT_EQ(t.main->Money(), 2000);  // no money spent, nothing delivered
    t.world.Advance(6);
    EXPECT_EQ(t.Boxes(), 0u);
    ui.ButtonDown();
    EXPECT_EQ(t.main->Money(), 1100);
    EXPECT_NEAR(BitcoinManager::Bitcoin(), 0.3f, 1e-6);
}

TEST(ShopUI, ShortOfBitcoinSaysSo) {
    Entry t;
    BitcoinManager::SetBitcoin(0.1f);
    ShopUI& ui = t.Show(t.Item("Server", 900, 0.2f));
    ui.ButtonDown();
    // A frame runs before the notice line is read, as in the other tests that check its text.
    t.world.Frame();
    EXPECT_EQ(t.infoText->text(), "<color=red>Not enough Bitcoin</color>");
    EXPECT_NEAR(BitcoinManager::Bitcoin(), 0.1f, 1e-6);
    EXPECT_FALSE(SettingsStore::HasKey("Unlocked"));
    EXPECT_EQ(ui.buttonText->text(), "Unlock");
}

TEST(ShopUI, MoreShowsTheDescriptionAndHidesWithoutOne) {
    Entry t;
    auto described = t.Item("Stick", 30);
    // This description is a key that is translated before it is shown. With translateDescription
    // off, the other item's text goes to the notice line unchanged.
    described->description = "Shop InstallerUSB";
    auto plain = t.Item("Plain", 30);
    plain->description = "As it is";
    plain->translateDescription = false;
    ShopUI& a = t.Show(described);
    ShopUI& b = t.Show(plain);
    ShopUI& c = t.Show(t.Item("Bare", 30));
    EXPECT_FALSE(c.more->gameObject().activeSelf());
    a.ShowMore();
    t.world.Frame();
    EXPECT_EQ(t.infoText->text(), "Boots the system installer. Put it in a USB slot of the board.");
    b.ShowMore();
    t.world.Frame();
    EXPECT_EQ(t.infoText->text(), "As it is");
}

TEST(ShopUI, LargeItemsComeThroughThePortalAtOnce) {
    Entry t;
    auto item = t.Item("Sofa", 400);
    item->large = true;
    t.Show(item).ButtonDown();
    // No time is advanced here: a large item skips the delivery wait and appears at the portal
    // instead of the door.
    ASSERT_EQ(t.Boxes(), 1u);
    EXPECT_EQ(FindObjectOfType<world::Item>()->transform().position(), t.portal->position());
}

TEST(Darknet, BuysWithTheRoomsMoneyOrSaysItIsShort) {
    test::ShopRoom room;
    auto& page = room.world.Add<component::software::Darknet>("Darknet");
    room.main->SetMoney(500, true);
    page.Purchase(*room.Item("Server", 300, 1.0f));  // the dark web asks no bitcoin
    EXPECT_EQ(room.main->Money(), 200);
    // Only 200 is left after the first purchase, so this one at 300 is refused. The single box
    // counted at the end belongs to the first.
    page.Purchase(*room.Item("Pot", 300));
    room.world.Frame();
    EXPECT_EQ(room.main->Money(), 200);
    EXPECT_EQ(room.infoText->text(), "<color=red>Not enough cash</color>");
    room.world.Advance(6);
    EXPECT_EQ(room.Boxes(), 1u);
}
