/*
 * Claims giveaway codes through a page object against the local service and checks both ends: the
 * rewards and panel state the page shows, and the use count in the service's database. Paid codes
 * are also kept in the device's settings, so a later page can refuse them without a request. A
 * claim that goes to the service needs Settle() before its outcome is read.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/GiveawayCodes.h"

using namespace qx::online;
using namespace qx::platform;

namespace {

class Giveaway : public qx::test::OnlineTest {
protected:
    struct Claimed {
        std::int32_t cash;
        float btc;
    };
    std::vector<Claimed> rewards;
    std::vector<Subscription> subscriptions;

    // Each call adds a further page. The subscription is kept in the fixture so that it outlives
    // this call, and rewards from each page land in the same list.
    GiveawayCodes& Page() {
        auto& page = world->Add<GiveawayCodes>("Giveaway");
        subscriptions.push_back(page.Rewarded.Subscribe([this](std::int32_t cash, float btc) { rewards.push_back({cash, btc}); }));
        return page;
    }
    // Returns -1 for a code the table does not hold, which keeps it apart from 0, a code not used
    // yet.
    std::int64_t Uses(const std::string& code) {
        auto r = service->store().database().Acquire()->Query("SELECT uses FROM codes WHERE code = $1", {code});
        return r.rows.empty() ? -1 : r.rows[0].Int(0);
    }
};

}  // namespace

TEST_F(Giveaway, ACodePaysOnceAndIsRememberedOnThisDevice) {
    service->store().AddCode("SPRING", 500, 0.5, 0);
    auto& first = Page();
    first.Claim("SPRING");
    EXPECT_FALSE(first.claimInteractable);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].cash, 500);
    EXPECT_EQ(rewards[0].btc, 0.5f);
    EXPECT_TRUE(first.thankYouVisible);
    EXPECT_FALSE(first.homeVisible);
    EXPECT_EQ(SettingsStore::GetString(GiveawayCodes::kSettingsKey), ",SPRING");

    // What a new run of the game reads back.
    SettingsStore::Reload();
    // The settings must be read again first, because the claimed list is rebuilt from them.
    // Splitting ",SPRING" at its comma gives an empty entry and then the code.
    GiveawayCodes::ReloadClaimedCodes();
    EXPECT_EQ(GiveawayCodes::claimedCodes(), (std::vector<std::string>{"", "SPRING"}));
    auto& second = Page();
    second.Claim("SPRING");
    EXPECT_EQ(second.infoText, GiveawayCodes::kAlreadyClaimed);
    EXPECT_TRUE(second.thankYouVisible);
    EXPECT_FALSE(second.homeVisible);
    world->Frame();
    EXPECT_EQ(world->engine().GetOrAddModule<HttpClient>().activeCount(), 0u);  // refused without asking
    EXPECT_EQ(Uses("SPRING"), 1);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(Giveaway, AnEmptyCodeIsRefusedOnADeviceThatNeverClaimedOne) {
    // With nothing stored the list still holds one empty entry, so an empty code matches it and
    // counts as already claimed.
    EXPECT_EQ(GiveawayCodes::claimedCodes(), std::vector<std::string>{""});
    auto& page = Page();
    page.Claim("");
    EXPECT_EQ(page.infoText, GiveawayCodes::kAlreadyClaimed);
    EXPECT_TRUE(page.claimInteractable);
}

TEST_F(Giveaway, UnknownAndUsedUpCodesCreditNothingAndAreNotRemembered) {
    service->store().AddCode("ONCE", 10, 0, 1);
    qx::server::Reward spent;
    // Spends the single use directly in the store, so the page meets a code that exists but has
    // run out.
    service->store().Redeem("ONCE", spent);
    for (const char* code : {"NOPE", "ONCE", "with space/and slash"}) {
        auto& page = Page();
        page.Claim(code);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(page.thankYouVisible) << code;
        EXPECT_EQ(page.infoText, "") << code;
    }
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(GiveawayCodes::IsClaimed("NOPE"));
    EXPECT_FALSE(SettingsStore::HasKey(GiveawayCodes::kSettingsKey));

    // Refused in the loop while unknown, the same code now pays, so the refusal left no mark on
    // the device.
    service->store().AddCode("with space/and slash", 1, 0, 0);
    auto& page = Page();
    page.Claim("with space/and slash");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(rewards.size(), 1u);  // the code travels as typed
}
