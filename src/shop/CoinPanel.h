#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class InputField;
class Text;
struct AdvertReward;
}  // namespace qx::platform

namespace qx::shop {

// The room's coin panel: a button that pays 5 per tap (at most `clicksPerSecond` taps a second,
// or it goes away for good), a rewarded advert for free coins, and the cash-out of part of the
// bitcoin balance at this run's exchange rate.
class CoinPanel : public platform::Component {
public:
    static constexpr std::int32_t kEarnAmount = 5;
    static constexpr float kMinCashOut = 0.001f;  // BTC
    static constexpr float kMaxCashOut = 20.0f;   // BTC
    static constexpr const char* kPlacement = "FreeCoins";
    static constexpr const char* kCoinReward = "Coin";

    platform::Ref<platform::InputField> cashoutInput;
    platform::Ref<platform::Button> cashoutButton;
    platform::Ref<platform::Text> estimateText;
    platform::Ref<platform::Text> bitcoinText;
    std::shared_ptr<platform::AudioClip> cashSound;
    int clicksPerSecond = 10;
    platform::Ref<platform::Button> freeCoinsButton;
    platform::Ref<platform::Text> freeCoinsText;
    platform::Ref<platform::GameObject> earnButton;
    platform::Ref<platform::AudioSource> source;
    float bitcoinExchange = 0;  // BTC the next cash-out takes
    float currentBitcoin = 0;
    int clickCount = 0;
    float time = 0;  // s since the current second began

    void Refresh();
    void CalculateBalance();
    void CashOut();
    void EarnCoins();
    void FreeCoins();
    void EarnedReward(const platform::AdvertReward& reward);

    // The amount a cash-out field asks for, clamped to what can be cashed out: unreadable text
    // counts as 1; at least 0.001 and at most the balance or 20, whichever is less (0.001 when
    // that is less than 0.001).
    static float CashOutAmount(const std::string& field, float balance);
    // Money paid for `bitcoin` at `rate`: the whole part.
    static std::int32_t Payout(float bitcoin, std::int32_t rate);
    // "0.####"
    static std::string BitcoinAmount(float bitcoin);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlayCash();

    platform::Subscription rewardEarned_;
};

}  // namespace qx::shop
