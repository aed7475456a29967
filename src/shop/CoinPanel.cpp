/*
 * Runs the coin panel: taps, adverts and cash-outs each pay through Main::AddMoney, and the
 * bitcoin side goes through BitcoinManager. Refresh shows the balance and calls CalculateBalance,
 * which turns the field's text into bitcoinExchange. CashOut takes that stored amount without
 * reading the field again, so CalculateBalance must have run since the text last changed.
 * References to scene objects are tested before use, so a panel with some left unset still runs.
 */
#include "shop/CoinPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/services/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

namespace qx::shop {

using namespace qx::platform;
using frame::Localization;

namespace {

// A decimal number, with a point or a comma; nothing for anything else (also for infinities).
bool ReadDecimal(std::string text, float& out) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    text = text.substr(first, last - first + 1);
    std::replace(text.begin(), text.end(), ',', '.');
    float value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a minus but no plus sign, so a leading plus is skipped by hand.
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // The whole text must be used up: "1.5x", "1e3" (fixed form has no exponent) and "1.000,5"
    // (two points after the replacement) are refused, and out keeps its value.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

float CoinPanel::CashOutAmount(const std::string& field, float balance) {
    float asked = 1;
    if (!ReadDecimal(field, asked)) asked = 1;
    const float upper = std::min(balance, kMaxCashOut);
    // std::clamp needs its lower bound not above its upper, so a balance under the minimum leaves
    // here; the negated test also catches NaN. CalculateBalance then finds the balance below 0.001
    // and disables the button.
    if (!(upper >= kMinCashOut)) return kMinCashOut;
    // With a balance of 0.5, "3" gives 0.5; with a balance of 50, "3" gives 3 and "30" gives 20.
    return std::clamp(asked, kMinCashOut, upper);
}

std::int32_t CoinPanel::Payout(float bitcoin, std::int32_t rate) {
    const float money = static_cast<float>(rate) * bitcoin;
    // Clamped before the cast, because converting an out-of-range float to an integer is
    // undefined. 0.001 BTC at a rate of 3500 is 3.5 and pays 3.
    return static_cast<std::int32_t>(std::clamp(money, 0.0f, static_cast<float>(frame::Main::kMoneyLimit)));
}

std::string CoinPanel::BitcoinAmount(float bitcoin) { return FormatValue(bitcoin, "0.####"); }

void CoinPanel::Awake() {
    if (!source) source = GetComponent<AudioSource>();
    if (AdvertService* adverts = AdvertService::Current()) {
        Ref<CoinPanel> self(this);
        rewardEarned_ = adverts->RewardEarned.Subscribe([self](const AdvertReward& reward) {
            if (self) self->EarnedReward(reward);
        });
    }
}

void CoinPanel::OnEnable() {
    if (frame::Main* main = frame::Main::Instance()) main->StopAllControl(this);
    Refresh();
}

void CoinPanel::OnDisable() {
    if (frame::Main* main = frame::Main::Instance()) main->ResumeAllControl(this);
}

void CoinPanel::Update() {
    time += Time::deltaTime();
    if (time <= 1) return;
    // Judged once per window of just over a second: with the default limit, 10 taps pass and 11
    // hide the button. The taps themselves were already paid in EarnCoins.
    if (clickCount > clicksPerSecond && earnButton) earnButton->SetActive(false);
    clickCount = 0;
    time = 0;
}

void CoinPanel::Refresh() {
    currentBitcoin = BitcoinManager::Bitcoin();
    if (bitcoinText) bitcoinText->SetText(BitcoinAmount(currentBitcoin));
    CalculateBalance();
}

void CoinPanel::CalculateBalance() {
    const float balance = BitcoinManager::Bitcoin();
    bitcoinExchange = CashOutAmount(cashoutInput ? cashoutInput->text() : std::string(), balance);
    if (cashoutButton) cashoutButton->SetInteractable(balance >= bitcoinExchange);
    // Without notice: the field's own change handler is what called this.
    if (cashoutInput) cashoutInput->SetTextWithoutNotify(BitcoinAmount(bitcoinExchange));
    if (estimateText) estimateText->SetText("> " + std::to_string(Payout(bitcoinExchange, BitcoinManager::exchangeRate())) + "$");
}

void CoinPanel::CashOut() {
    // The amount is 0 until CalculateBalance has run once.
    if (!(bitcoinExchange > 0)) return;
    const float balance = BitcoinManager::Bitcoin();
    // The amount was clamped when the field changed; a balance that fell since then is not overdrawn.
    if (balance < bitcoinExchange) {
        Refresh();
        return;
    }
    BitcoinManager::SetBitcoin(balance - bitcoinExchange);
    if (frame::Main* main = frame::Main::Instance()) main->AddMoney(Payout(bitcoinExchange, BitcoinManager::exchangeRate()));
    PlayCash();
    // Clamps the amount to what is left, ready for the next cash-out.
    Refresh();
}

void CoinPanel::EarnCoins() {
    if (frame::Main* main = frame::Main::Instance()) main->AddMoney(kEarnAmount);
    PlayCash();
    ++clickCount;
}

void CoinPanel::FreeCoins() {
    AdvertService* adverts = AdvertService::Current();
    if (!adverts) return;
    // Label and button change before the advert is asked for, so even a callback run at once
    // leaves the button enabled. That callback only restores the two; the coins come through
    // RewardEarned and EarnedReward.
    if (freeCoinsText) freeCoinsText->SetText(Localization::GetText("Loading..."));
    if (freeCoinsButton) freeCoinsButton->SetInteractable(false);
    Ref<CoinPanel> self(this);
    adverts->ShowRewarded(kPlacement, [self] {
        if (!self) return;
        if (self->freeCoinsText) self->freeCoinsText->SetText(Localization::GetText("Free Coins"));
        if (self->freeCoinsButton) self->freeCoinsButton->SetInteractable(true);
    });
}

void CoinPanel::EarnedReward(const AdvertReward& reward) {
    if (reward.type != kCoinReward || !std::isfinite(reward.amount)) return;
    // Fractions are dropped and negative amounts pay nothing: 2.9 pays 2 and -5 pays 0. Clamping
    // as a double keeps the later cast in range.
    const double whole = std::clamp(std::trunc(reward.amount), 0.0, static_cast<double>(frame::Main::kMoneyLimit));
    if (frame::Main* main = frame::Main::Instance()) main->AddMoney(static_cast<std::int32_t>(whole));
}

void CoinPanel::PlayCash() {
    // A closed panel (paid from the console) stays quiet.
    if (source && cashSound && source->isActiveAndEnabled()) source->PlayOneShot(cashSound);
}

}  // namespace qx::shop
