/*
 * Keeps one balance and one exchange rate for the whole process in a static State. Balance access
 * goes through Loaded(), which reads the store on the first call; after that the guarded copy in
 * memory counts until Reload(). The tampered flag in State outlasts the one in GuardedFloat, which
 * Set() clears.
 */
#include "shop/BitcoinManager.h"

#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/GameServices.h"
#include "shop/GuardedFloat.h"

namespace qx::shop {

namespace {

struct State {
    bool loaded = false;
    bool tampered = false;
    GuardedFloat balance;
    std::int32_t rate = 0;
};

State& S() {
    static State state;
    return state;
}

State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    bool tampered = false;
    const std::optional<float> stored = GuardedFloat::Load(BitcoinManager::kKey, BitcoinManager::checksumKey(), tampered);
    if (tampered) {
        s.tampered = true;
        platform::Log::Warning("the stored bitcoin balance does not match its checksum; it starts again at 0");
    }
    const float value = stored.value_or(0.0f);
    s.balance.Set(std::isfinite(value) ? value : 0.0f);
    return s;
}

}  // namespace

std::string& BitcoinManager::checksumKey() {
    static std::string key = "qx-ledger-7d31";
    return key;
}

float BitcoinManager::Bitcoin() {
    State& s = Loaded();
    const float value = s.balance.Get();
    if (s.balance.tampered()) {
        s.tampered = true;
        platform::Log::Warning("the bitcoin balance was changed in memory; it starts again at 0");
        // Clears the holder's own flag, so each change is logged once; Get() above has already
        // returned 0.
        s.balance.Set(0);
    }
    return value;
}

void BitcoinManager::SetBitcoin(float value) {
    if (!std::isfinite(value)) return;
    Loaded().balance.Set(value);
}

std::int32_t BitcoinManager::exchangeRate() {
    State& s = S();
    // 0 means not drawn yet. The upper end of the range is exclusive, hence the + 1.
    if (s.rate == 0) s.rate = platform::Random::Range(kMinExchangeRate, kMaxExchangeRate + 1);
    return s.rate;
}

void BitcoinManager::Save() {
    // Reading through Bitcoin() runs the memory check first, so a balance found changed is stored
    // as 0.
    const float balance = Bitcoin();
    GuardedFloat::Store(kKey, balance, checksumKey());
    // In float arithmetic, as the balance itself is kept: 0.7 BTC scores 7000, not 6999.
    const float scaled = std::fmin(std::fmax(balance * 10000.0f, -9.0e18f), 9.0e18f);
    // The bounds above keep the value inside std::int64_t (about ±9.22e18); beyond it the cast
    // would be undefined.
    platform::GameServices::SubmitScore(kLeaderboard, static_cast<std::int64_t>(scaled));
}

bool BitcoinManager::tampered() {
    Loaded();
    return S().tampered;
}

void BitcoinManager::Reload() { S() = State{}; }

}  // namespace qx::shop
