/*
 * Exercises the market program's selection of random offers: how long one lasts, how it is drawn,
 * how its record goes to JSON and back, and what the opened window shows and sells. The first
 * three tests call the static functions and the record directly; the others build a MarketRoom,
 * which installs a small catalogue and a fixed clock, and then open the program. The stored
 * selection sits in SettingsStore under one key, which the room clears, so a test that wants its
 * own writes it between building the room and calling Open().
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/software/Market.h"
#include "content/shop/EconomyContent.h"
#include "frame/Main.h"
#include "platform/storage/SettingsStore.h"
#include "platform/scene/Resources.h"
#include "shop/Shop.h"
#include "shop/ShopItem.h"
#include "shop/ShopUI.h"

using namespace qx;
using namespace qx::platform;
using component::software::Market;
using component::software::RandomData;

namespace {

DateTime At(int day, int hour, int minute = 0) { return DateTime(2026, 3, day, hour, minute, 0); }

// The clock and the catalogue are global, so the destructor puts both back. The clock's lambda
// holds this object's address and would otherwise read a dead room in a later test.
struct MarketRoom {
    test::SystemWorld world;
    frame::Main* main;
    test::ToolComputer computer{world, {test::Program("Market")}};
    DateTime now = At(10, 18);

    MarketRoom() {
        content::RegisterEconomyWindows();
        Resources::Register("Components/MarketBox", [] { return GameObject::Make("Market Box"); });
        std::vector<std::string> problems;
        // Two fixed items and four random candidates with distinct names, so a test can compare
        // the order of entries by name alone.
        shop::Shop::SetCatalogue(std::make_shared<shop::Shop>(shop::Shop::Parse(R"({"pages": [], "market": {
            "items": [{"name": "M/A", "spawn": "MarketBox", "price": 100}, {"name": "M/B", "spawn": "MarketBox", "price": 250}],
            "randomItems": [{"name": "D/0", "spawn": "MarketBox", "price": 10}, {"name": "D/1", "spawn": "MarketBox", "price": 11},
                            {"name": "D/2", "spawn": "MarketBox", "price": 12}, {"name": "D/3", "spawn": "MarketBox", "price": 13}],
            "randomRate": 0.2}})", problems)));
        EXPECT_TRUE(problems.empty());
        SettingsStore::DeleteKey(Market::kSettingsKey);
        // Reads `now` at each call, so changing the field moves the program's clock.
        Market::Clock() = [this] { return now; };
        main = frame::Main::Instance();
        world.Frame();
        computer.BootToDesktop();
    }
    ~MarketRoom() {
        Market::Clock() = [] { return DateTime::Now(); };
        shop::Shop::SetCatalogue(nullptr);
    }
    Market& Open() { return computer.Open<Market>("Market.exe"); }
    static std::vector<std::string> Names(Market& market) {
        std::vector<std::string> out;
        for (auto* entry : market.gameObject().GetComponentsInChildren<shop::ShopUI>(true)) out.push_back(entry->item->name);
        return out;
    }
};

}  // namespace

TEST(Market, ASelectionLastsADayFromTheTimeItWasDrawn) {
    RandomData drawn;
    // Drawn on the 10th at 18:00: 17:59 on the 11th is 23 h 59 min later and keeps it, 18:00 is
    // exactly 24 h and renews it.
    drawn.lastTime = At(10, 18).Ticks();
    struct Case {
        DateTime now;
        bool renew;
    } cases[] = {
        {At(11, 0), false},      // midnight is no boundary
        {At(11, 17, 59), false},
        {At(11, 18), true},
        {At(12, 9), true},
        {At(10, 17), true},      // drawn "in the future": the clock was turned back
    };
    for (const Case& c : cases) EXPECT_EQ(Market::NeedsNewSelection(drawn, c.now), c.renew) << c.now.Ticks();
    EXPECT_TRUE(Market::NeedsNewSelection(std::nullopt, At(10, 18)));
}

TEST(Market, DrawsEachCandidateInOrderWithItsChance) {
    EXPECT_TRUE(Market::Draw(20, 0, At(1, 1)).randoms.empty());
    const RandomData all = Market::Draw(5, 1.01f, At(1, 1));
    EXPECT_EQ(all.randoms, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(all.lastTime, At(1, 1).Ticks());
    // 2000 chances of 0.2 give 400 with a standard deviation near 18, so bounds 150 away hold
    // without a fixed seed.
    std::size_t chosen = 0;
    for (int i = 0; i < 200; ++i) chosen += Market::Draw(10, 0.2f, At(1, 1)).randoms.size();
    EXPECT_GT(chosen, 250u);  // about 400
    EXPECT_LT(chosen, 550u);
}

TEST(Market, RecordRoundTripsAndRefusesOtherText) {
    RandomData data;
    // Larger than 2^53, so a detour through a double could lose ticks.
    data.lastTime = 638'000'000'000'000'000;
    data.randoms = {1, 4};
    EXPECT_EQ(data.ToJson(), R"({"lastTime":638000000000000000,"randoms":[1,4]})");
    const auto back = RandomData::FromJson(data.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lastTime, data.lastTime);
    EXPECT_EQ(back->randoms, data.randoms);
    for (const char* bad : {"", "[]", "{\"lastTime\":\"x\"}", "{\"lastTime\":1,\"randoms\":[\"a\"]}", "{not json"})
        EXPECT_FALSE(RandomData::FromJson(bad)) << bad;
}

TEST(Market, ShowsTodaysOffersFirstAndKeepsThemUntilADayHasPassed) {
    MarketRoom room;
    // Six hours old by the room's clock, so it is kept. The stored order is 3, 1, yet the offers
    // appear in catalogue order, 1 before 3, ahead of the fixed items.
    SettingsStore::SetString(Market::kSettingsKey, R"({"lastTime":)" + std::to_string(At(10, 12).Ticks()) + R"(,"randoms":[3,1]})");
    Market& market = room.Open();
    ASSERT_GE(market.randomItems.size(), 4u);
    std::vector<std::string> expected{market.randomItems[1]->name, market.randomItems[3]->name};
    for (const auto& item : market.items) expected.push_back(item->name);
    EXPECT_EQ(MarketRoom::Names(market), expected);
    EXPECT_EQ(SettingsStore::GetString(Market::kSettingsKey).find("\"randoms\":[3,1]") != std::string::npos, true);
}

TEST(Market, AnUnreadableOrOldSelectionIsDrawnAgainAndStored) {
    for (const char* stored : {"garbage", R"({"lastTime":0,"randoms":[0]})"}) {
        // A new room for each text, because its constructor deletes the stored key.
        MarketRoom room;
        SettingsStore::SetString(Market::kSettingsKey, stored);
        Market& market = room.Open();
        EXPECT_EQ(market.random.lastTime, room.now.Ticks()) << stored;
        const auto saved = RandomData::FromJson(SettingsStore::GetString(Market::kSettingsKey));
        ASSERT_TRUE(saved) << stored;
        EXPECT_EQ(saved->lastTime, room.now.Ticks());
        EXPECT_EQ(saved->randoms, market.random.randoms);
    }
}

TEST(Market, BuyingAnOfferSpendsTheRoomsMoney) {
    MarketRoom room;
    room.main->SetMoney(1000, true);
    Market& market = room.Open();
    auto entries = market.gameObject().GetComponentsInChildren<shop::ShopUI>(true);
    ASSERT_FALSE(entries.empty());
    // The fixed items come after the random ones, so the last entry does not depend on the draw:
    // "M/B" at 250 leaves 750.
    shop::ShopUI& last = *entries.back();
    last.ButtonDown();
    EXPECT_EQ(room.main->Money(), 1000 - last.item->price);
}
