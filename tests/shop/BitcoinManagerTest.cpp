/*
 * Follows a bitcoin balance from memory to the settings store and the leaderboard and back.
 * BitcoinManager keeps the balance in static state: SetBitcoin changes it, Save writes it out, and
 * Reload takes it from the store again after checking it. The GuardedFloat test looks at the
 * masked holder by itself, down to its raw bytes.
 */
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "frame/AchievementsMenu.h"
#include "shop/GuardedFloat.h"

using namespace qx;
using namespace qx::platform;
using shop::BitcoinManager;
using shop::GuardedFloat;

namespace {

// Takes the first entry as the best score. An empty list gives -1, which cannot be mistaken for a
// score of zero.
std::int64_t BestScore() {
    const auto scores = GameServices::Scores(BitcoinManager::kLeaderboard);
    return scores.empty() ? -1 : scores.front().value;
}

}  // namespace

TEST(BitcoinManager, StartsAtZeroAndSavesToTheStoreAndTheLeaderboard) {
    test::ShopRoom room;
    EXPECT_EQ(BitcoinManager::Bitcoin(), 0);
    BitcoinManager::SetBitcoin(0.5f);
    // Setting the balance touches memory only; the key appears in the store with Save.
    EXPECT_FALSE(SettingsStore::HasKey("Bitcoin"));
    BitcoinManager::Save();
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Bitcoin"), 0.5f);
    // The leaderboard holds whole numbers, and a balance of 0.5 arrives there as 5000.
    EXPECT_EQ(BestScore(), 5000);
    // The main menu's page of score lists names the list and shows the best balance.
    const std::string page = frame::AchievementsMenu::ScoresList();
    EXPECT_NE(page.find("Highest bitcoin balance"), std::string::npos) << page;
    EXPECT_NE(page.find("1. 5000"), std::string::npos) << page;
    // The next run reads it back.
    BitcoinManager::Reload();
    EXPECT_FLOAT_EQ(BitcoinManager::Bitcoin(), 0.5f);
    EXPECT_FALSE(BitcoinManager::tampered());
}

TEST(BitcoinManager, AHandEditedBalanceIsNotBelieved) {
    test::ShopRoom room;
    BitcoinManager::SetBitcoin(0.25f);
    BitcoinManager::Save();
    // Each edit breaks the match between value and checksum in its own way. The last one has the
    // right value and the right key but another name, so it fails only because the name is part of
    // the checksum.
    struct Edit {
        const char* what;
        std::function<void()> apply;
    } edits[] = {
        {"a new value", [] { SettingsStore::SetFloat("Bitcoin", 1000); }},
        {"an integer", [] { SettingsStore::SetInt("Bitcoin", 1000); }},
        {"no checksum", [] { SettingsStore::DeleteKey("BitcoinCheck"); }},
        {"a checksum of another key", [] { SettingsStore::SetString("BitcoinCheck", GuardedFloat::Checksum("Other", 0.25f, BitcoinManager::checksumKey())); }},
    };
    for (const Edit& e : edits) {
        // The previous turn left an edited store and a balance of 0, so each turn starts again
        // from a good pair.
        BitcoinManager::SetBitcoin(0.25f);
        BitcoinManager::Save();
        e.apply();
        BitcoinManager::Reload();
        EXPECT_EQ(BitcoinManager::Bitcoin(), 0) << e.what;
        EXPECT_TRUE(BitcoinManager::tampered()) << e.what;
    }
}

TEST(BitcoinManager, RefusesValuesThatAreNotNumbers) {
    test::ShopRoom room;
    // Starting from 2 tells a refused value, which leaves the balance alone, from one that resets
    // it to 0.
    BitcoinManager::SetBitcoin(2);
    BitcoinManager::SetBitcoin(std::numeric_limits<float>::quiet_NaN());
    BitcoinManager::SetBitcoin(std::numeric_limits<float>::infinity());
    EXPECT_EQ(BitcoinManager::Bitcoin(), 2);
}

TEST(GuardedFloat, HoldsItsValueMaskedAndNoticesAChangedWord) {
    GuardedFloat value(1.23456f);
    EXPECT_FLOAT_EQ(value.Get(), 1.23456f);
    float plain = 1.23456f;
    // The plain value's bytes are nowhere in the holder.
    EXPECT_EQ(std::search(reinterpret_cast<const char*>(&value), reinterpret_cast<const char*>(&value) + sizeof value,
                          reinterpret_cast<const char*>(&plain), reinterpret_cast<const char*>(&plain) + sizeof plain),
              reinterpret_cast<const char*>(&value) + sizeof value);
    // A memory editor writes a word of the holder.
    auto* words = reinterpret_cast<unsigned char*>(&value);
    // One flipped bit is enough. Get then returns 0 instead of a wrong number, and the flag stays
    // up until Set stores a new value.
    words[8] ^= 0x40;
    EXPECT_EQ(value.Get(), 0);
    EXPECT_TRUE(value.tampered());
    value.Set(3);
    EXPECT_EQ(value.Get(), 3);
    EXPECT_FALSE(value.tampered());
}
