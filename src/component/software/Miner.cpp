/*
 * Earns money or bitcoin for as long as the app runs, according to the computer's processors and
 * graphics cards. Start adds up their scores once, ChangeMode turns the sum into revenue per step,
 * and the Mining sequence pays it out. Mining reads the mode and the revenue afresh at each step,
 * so a switch applies from the next payment without restarting the sequence.
 */
#include "component/software/Miner.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "component/Hardware.h"
#include "component/Motherboard.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

namespace qx::component::software {

using namespace qx::platform;
using frame::Localization;
using shop::BitcoinManager;

float Miner::Revenue(std::int32_t power, bool bitcoin) {
    if (bitcoin) return static_cast<float>(static_cast<double>(power) / 10'000'000.0);
    // Whole division with a floor of 1: a score of 50,000 earns 25, while anything below 4,000,
    // even 0, earns 1. In bitcoin the same 50,000 earns 0.005, with no floor.
    return static_cast<float>(std::max<std::int32_t>(power / 2000, 1));
}

namespace {

// The general number format: the shortest digits that read back as the same float, written out
// in full down to 0.00001 and with an exponent below that ("1E-07").
std::string General(float value) {
    char buffer[64];
    const bool tiny = value != 0 && std::fabs(value) < 1e-5f;
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    // 64 characters hold even the largest float written out in full, which has 39 digits.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, tiny ? std::chars_format::scientific : std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    if (tiny) {
        for (char& c : text) {
            if (c == 'e') c = 'E';
        }
    }
    return text;
}

}  // namespace

std::string Miner::SpeedText(float perStep, bool bitcoin) {
    if (bitcoin) return General(perStep) + " BTC/s";
    // The cast loses nothing: Revenue gives whole amounts of at most 1,073,741 in money mode,
    // which a float holds exactly.
    return std::to_string(static_cast<std::int32_t>(perStep)) + " $/s";
}

void Miner::Start() {
    App::Start();
    frame::Main* main = frame::Main::Instance();
    if (main && main->example && bitcoin_button) bitcoin_button->SetInteractable(false);
    score = 0;
    if (system) {
        if (Motherboard* board = system->Board()) {
            for (HardwareType type : {HardwareType::GPU, HardwareType::CPU}) {
                for (Hardware* part : board->GetHardwares(type)) {
                    if (part) score += part->Score();
                }
            }
        }
    }
    // Must follow the summing, because ChangeMode computes the revenue from score, and come before
    // Mining, which pays that revenue out.
    ChangeMode(false);
    StartSequence(Mining());
}

void Miner::ChangeMode(bool bitcoin) {
    // Example rooms mine money only, whoever asks.
    if (frame::Main* main = frame::Main::Instance(); bitcoin && main && main->example) bitcoin = false;
    bitcoinMode = bitcoin;
    revenue = Revenue(score, bitcoinMode);
    if (typeIcon) typeIcon->SetSprite(bitcoinMode ? bitcoin_sprite : cash_sprite);
    if (speed_text) speed_text->SetText(SpeedText(revenue, bitcoinMode));
    ShowBalance();
}

void Miner::ShowBalance() {
    if (!balance_text) return;
    if (bitcoinMode) {
        balance_text->SetText(FormatValue(BitcoinManager::Bitcoin(), "0.####"));
    } else {
        frame::Main* main = frame::Main::Instance();
        balance_text->SetText(std::to_string(main ? main->Money() : 0));
    }
}

Sequence Miner::Mining() {
    if (info_text) info_text->SetText("> " + Localization::GetText("Start Miner"));
    co_await Wait(kStartSeconds);
    if (info_text) info_text->SetText(info_text->text() + "\n" + Localization::GetText("Mining..."));
    for (;;) {
        // The wait comes before the payment, so closing the app before the first step ends earns
        // nothing.
        co_await Wait(kStepSeconds);
        if (bitcoinMode) {
            BitcoinManager::SetBitcoin(BitcoinManager::Bitcoin() + revenue);
        } else if (frame::Main* main = frame::Main::Instance()) {
            // Without a Main there is nowhere to book money, so the step pays nothing and the loop
            // carries on.
            main->AddMoney(static_cast<std::int32_t>(revenue));
        }
        ShowBalance();
        // Gives up the rest of the frame, so there is at most one payment per frame however short
        // the step.
        co_await NextFrame();
    }
}

}  // namespace qx::component::software
