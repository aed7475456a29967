/*
 * Fills the labels of the about page. Refresh writes the translated ones at Awake and again on
 * each language change, while the balance is fetched through BitcoinHook whenever the page is
 * enabled.
 */
#include "frame/AboutMenu.h"

#include "frame/BitcoinHook.h"
#include "frame/Localization.h"
#include "platform/core/Format.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace qx::frame {

using namespace qx::platform;

void AboutMenu::Awake() {
    languageChanged_ = Localization::LanguageChanged().Subscribe([this] { Refresh(); });
    Refresh();
}

void AboutMenu::Refresh() {
    if (version) version->SetText(Localization::GetText("Version") + "\n" + VEXLOR_VERSION);
    if (score) {
        score->SetText(Localization::GetText("Highest Benchmark") + " : <color=lime>" +
                       std::to_string(SettingsStore::GetInt("Score", 0)) + "</color>");
    }
    if (creatorText) creatorText->SetText(Format(Localization::GetText("Made By {0}"), kCreator));
}

// Up to four decimals, with trailing zeros dropped: 1.5 gives "1.5 BTC".
std::string AboutMenu::BitcoinText(double balance) { return Format("{0:0.####}", balance) + " BTC"; }

void AboutMenu::OnEnable() {
    const auto& balance = BitcoinHook::Balance();
    // Calling an empty std::function throws, so a hook set to nothing counts as 0.
    if (bitcoinText) bitcoinText->SetText(BitcoinText(balance ? balance() : 0.0));
}

}  // namespace qx::frame
