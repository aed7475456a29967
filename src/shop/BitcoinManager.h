#pragma once

#include <cstdint>
#include <string>

namespace qx::shop {

// The player's bitcoin balance, shared by every room and save, and this run's exchange rate.
// The balance is read from the settings store ("Bitcoin") on first use, lives in memory in a
// GuardedFloat, and is written back only by Save(). A stored balance whose checksum does not
// match (the settings file was edited by hand) is not believed: the balance starts at 0.
class BitcoinManager {
public:
    static constexpr const char* kKey = "Bitcoin";
    // The score list of the highest balances, as the game services name it.
    static constexpr const char* kLeaderboard = "leaderboard_bitcoin";
    static constexpr std::int32_t kMinExchangeRate = 3500;
    static constexpr std::int32_t kMaxExchangeRate = 3999;

    static float Bitcoin();
    // A value that is not a finite number is refused (the balance stays as it was).
    static void SetBitcoin(float value);
    // Money for one bitcoin in this run: drawn once, uniformly from 3500 to 3999.
    static std::int32_t exchangeRate();

    // Writes the balance to "Bitcoin" and submits balance × 10,000 (truncated) to the leaderboard.
    static void Save();

    // Whether the stored or the held balance was found changed behind the game's back in this run.
    static bool tampered();
    // The key of the stored balance's checksum: a setting of the game with a fixed default.
    static std::string& checksumKey();
    // Forgets the balance and the rate, so the next use reads the store again (tests, a new data folder).
    static void Reload();
};

}  // namespace qx::shop
