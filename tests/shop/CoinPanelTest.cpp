/*
 * Drives the coin panel through its three sources of change: cashing out bitcoin, tapping for
 * coins, and rewards from adverts. Coins builds a panel with its input, buttons and texts inside a
 * shop room, and Ask types an amount and has the panel work it out. FakeAdverts stands in for the
 * advert service and keeps the completion callback, so a test decides when the advert ends. Money
 * is read from the room's main object and bitcoin from the static BitcoinManager.
 */
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "platform/services/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/CoinPanel.h"

using namespace qx;
using namespace qx::platform;
using shop::BitcoinManager;
using shop::CoinPanel;

namespace {

struct Coins : test::ShopRoom {
    CoinPanel* panel;
    InputField* input;
    Button* cashOut;
    Text* estimate;
    Text* bitcoin;
    GameObject* earn;

    // The balance is set first, so the panel already finds it when it starts.
    explicit Coins(float balance = 0) {
        BitcoinManager::SetBitcoin(balance);
        GameObject* root = world.Create("Coins");
        // The root stays inactive while the panel is added and its fields are filled. Activating
        // it earlier would start the panel with fields still unset.
        root->SetActive(false);
        input = &world.Create("Input", &root->transform())->AddComponent<InputField>();
        cashOut = &world.Create("Cash Out", &root->transform())->AddComponent<Button>();
        estimate = &world.Create("Estimate", &root->transform())->AddComponent<Text>();
        bitcoin = &world.Create("Bitcoin", &root->transform())->AddComponent<Text>();
        earn = world.Create("Earn", &root->transform());
        panel = &root->AddComponent<CoinPanel>();
        panel->cashoutInput = input;
        panel->cashoutButton = cashOut;
        panel->estimateText = estimate;
        panel->bitcoinText = bitcoin;
        panel->earnButton = earn;
        root->SetActive(true);
        world.Frame();
    }
    void Ask(const std::string& text) {
        // Setting the text without notifying leaves the explicit call below as the one
        // calculation.
        input->SetTextWithoutNotify(text);
        panel->CalculateBalance();
    }
};

struct FakeAdverts : AdvertService {
    std::function<void()> pending;
    std::string placement;
    void ShowRewarded(const std::string& where, std::function<void()> done) override {
        placement = where;
        pending = std::move(done);
    }
};

}  // namespace

TEST(CoinPanel, CashOutAmountIsClamped) {
    struct Case {
        const char* field;
        float balance;
        float amount;
    } cases[] = {
        {"1", 0.0005f, 0.001f},   // less than the least: the least
        {"50", 30, 20},           // at most 20
        {"50", 5, 5},             // at most the balance
        {"0", 5, 0.001f},
        {"-3", 5, 0.001f},
        {"abc", 5, 1},            // unreadable: 1
        {"", 5, 1},
        {"0,5", 5, 0.5f},
        {"inf", 50, 1},
        {"2.5", 3, 2.5f},
    };
    // The lower limit wins over the balance: "1" with 0.0005 is first held to 0.0005, then raised
    // to 0.001. "inf" gives 1 and not 20, so it counts as unreadable instead of as a large number.
    // A comma is accepted as the decimal sign.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CoinPanel::CashOutAmount(c.field, c.balance), c.amount) << c.field << " of " << c.balance;
}

TEST(CoinPanel, TooSmallABalanceCannotCashOut) {
    Coins t(0.0005f);
    t.Ask("1");
    EXPECT_FLOAT_EQ(t.panel->bitcoinExchange, 0.001f);
    // The amount was raised to 0.001, twice the balance, so the button has to be off.
    EXPECT_FALSE(t.cashOut->interactable());
    EXPECT_EQ(t.input->text(), "0.001");
    EXPECT_EQ(t.bitcoin->text(), "0.0005");
}

TEST(CoinPanel, CashOutPaysAtTheRateAndTakesTheBitcoin) {
    Coins t(30);
    t.main->SetMoney(0, true);
    t.Ask("50");
    // The field is rewritten with the amount that will really be exchanged, 20 instead of 50.
    EXPECT_EQ(t.input->text(), "20");
    const std::int32_t rate = BitcoinManager::exchangeRate();
    EXPECT_EQ(t.estimate->text(), "> " + std::to_string(20 * rate) + "$");
    EXPECT_TRUE(t.cashOut->interactable());
    t.panel->CashOut();
    EXPECT_FLOAT_EQ(BitcoinManager::Bitcoin(), 10);
    EXPECT_EQ(t.main->Money(), 20 * rate);
    EXPECT_EQ(t.bitcoin->text(), "10");
    // Not written until the player leaves the room.
    EXPECT_FALSE(SettingsStore::HasKey("Bitcoin"));
}

TEST(CoinPanel, CashOutNeverOverdrawsABalanceThatFell) {
    Coins t(5);
    t.Ask("5");
    // The amount of 5 was settled while the balance still covered it. CashOut has to compare
    // again, and it refuses the whole exchange instead of paying out the 1 that is left.
    BitcoinManager::SetBitcoin(1);
    const std::int32_t before = t.main->Money();
    t.panel->CashOut();
    EXPECT_FLOAT_EQ(BitcoinManager::Bitcoin(), 1);
    EXPECT_EQ(t.main->Money(), before);
}

TEST(CoinPanel, ExchangeRateIsDrawnOnceInRange) {
    const std::int32_t rate = BitcoinManager::exchangeRate();
    EXPECT_GE(rate, 3500);
    EXPECT_LE(rate, 3999);
    // A second read must agree with the first, or the estimate shown and the sum paid could
    // differ.
    EXPECT_EQ(BitcoinManager::exchangeRate(), rate);
}

TEST(CoinPanel, ElevenTapsInASecondHideTheEarnButtonTenDoNot) {
    for (int taps : {10, 11}) {
        Coins t;
        t.main->SetMoney(0, true);
        for (int i = 0; i < taps; ++i) t.panel->EarnCoins();
        // Every tap pays 5, the eleventh included: 50 for ten taps, 55 for eleven.
        EXPECT_EQ(t.main->Money(), taps * 5);
        // 1.1 seconds carries the panel past the end of its one-second count, where the taps are
        // judged.
        t.world.Advance(1.1);
        EXPECT_EQ(t.earn->activeSelf(), taps == 10) << taps;
        // The count starts again each second.
        for (int i = 0; i < 10; ++i) t.panel->EarnCoins();
        t.world.Advance(1.1);
        // Had the count carried over, the ten-tap case would reach 20 here and lose its button. In
        // the other case the button stays hidden even after a second with only ten taps.
        EXPECT_EQ(t.earn->activeSelf(), taps == 10) << taps;
    }
}

TEST(CoinPanel, OnlyCoinRewardsPay) {
    FakeAdverts adverts;
    // The service is installed before the panel exists and removed after the inner block has
    // destroyed it, so the panel never outlives the service it works with.
    AdvertService::Install(&adverts);
    {
        Coins t;
        t.main->SetMoney(0, true);
        adverts.RewardEarned.Raise(AdvertReward{"Coin", 100.7});
        adverts.RewardEarned.Raise(AdvertReward{"Gem", 100});
        // 100.7 pays 100, as the fraction is dropped, and the "Gem" reward adds nothing.
        EXPECT_EQ(t.main->Money(), 100);
    }
    AdvertService::Install(nullptr);
}

TEST(CoinPanel, FreeCoinsWaitForTheAdvert) {
    FakeAdverts adverts;
    AdvertService::Install(&adverts);
    {
        Coins t;
        Button& button = t.world.Create("Free")->AddComponent<Button>();
        Text& caption = t.world.Create("Caption")->AddComponent<Text>();
        t.panel->freeCoinsButton = &button;
        t.panel->freeCoinsText = &caption;
        t.panel->FreeCoins();
        EXPECT_EQ(adverts.placement, "FreeCoins");
        EXPECT_EQ(caption.text(), "Loading...");
        EXPECT_FALSE(button.interactable());
        // Running the kept callback plays the end of the advert; until then the button stays off,
        // so a second request cannot be tapped.
        adverts.pending();
        EXPECT_EQ(caption.text(), "Free Coins");
        EXPECT_TRUE(button.interactable());
    }
    AdvertService::Install(nullptr);
}

TEST(CoinPanel, WithoutAnAdvertServiceFreeCoinsDoNothing) {
    Coins t;
    Text& caption = t.world.Create("Caption")->AddComponent<Text>();
    caption.SetText("Free Coins");
    t.panel->freeCoinsText = &caption;
    t.panel->FreeCoins();
    // The caption must not change to "Loading...", since no callback would ever come to change it
    // back.
    EXPECT_EQ(caption.text(), "Free Coins");
}
