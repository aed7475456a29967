/*
 * Redeems giveaway codes against a claimed list that all instances share through one static cache.
 * Claim(code) answers an already claimed code without a request; otherwise it starts
 * RequestGiveaway, and a readable reply goes to the other Claim, which records the code, saves the
 * settings and raises Rewarded.
 */
#include "online/GiveawayCodes.h"

#include <algorithm>
#include <optional>

#include "online/GameApi.h"
#include "online/WebRecords.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/SettingsStore.h"

namespace qx::online {

using platform::HttpRequest;
using platform::Log;
using platform::SettingsStore;

namespace {
// No value means "not read yet", which differs from a list that was read; resetting it forces a
// new read.
std::optional<std::vector<std::string>>& Claimed() {
    static std::optional<std::vector<std::string>> codes;
    return codes;
}

// Empty pieces are kept: "A,,B" gives "A", "" and "B", and an empty text gives one empty piece, so
// the result has at least one element.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}
}  // namespace

const std::vector<std::string>& GiveawayCodes::claimedCodes() {
    auto& codes = Claimed();
    if (!codes) codes = Split(SettingsStore::GetString(kSettingsKey, ""));
    return *codes;
}

bool GiveawayCodes::IsClaimed(const std::string& code) {
    const auto& codes = claimedCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void GiveawayCodes::ReloadClaimedCodes() { Claimed().reset(); }

void GiveawayCodes::Claim(const std::string& code) {
    if (IsClaimed(code)) {
        infoText = kAlreadyClaimed;
        homeVisible = false;
        thankYouVisible = true;
        Changed.Raise();
        return;
    }
    StartSequence(RequestGiveaway(code));
}

platform::Sequence GiveawayCodes::RequestGiveaway(std::string code) {
    claimInteractable = false;
    Changed.Raise();
    // Escaping keeps the code a single path segment: "a/b" is requested as "a%2Fb".
    HttpRequest request = HttpRequest::Get(GameApi::giveawayUrl() + "/" + GameApi::EscapePathSegment(code));
    request.SetMaxResponseBytes(64 * 1024);
    co_await request;
    if (request.succeeded()) {
        if (!request.text().empty()) {
            try {
                Claim(code, GiveawayResponse::FromJson(request.text()));
            } catch (const platform::DecodeError& e) {
                Log::Error(std::string("the giveaway reply could not be read: ") + e.what());
            }
        }
    } else {
        Log::Error("the giveaway request failed: " + request.error());
    }
    homeVisible = false;
    thankYouVisible = true;
    Changed.Raise();
}

void GiveawayCodes::Claim(const std::string& code, const GiveawayResponse& response) {
    // Called only to fill the cache, which the dereference on the next line relies on.
    claimedCodes();
    auto& codes = *Claimed();
    codes.push_back(code);
    std::string joined;
    // On a fresh device the list is "" and "A" after the first claim, stored as ",A"; splitting
    // that restores both, so the empty code survives a restart.
    for (std::size_t i = 0; i < codes.size(); ++i) joined += (i ? "," : "") + codes[i];
    SettingsStore::SetString(kSettingsKey, joined);
    // Written at once: a crash right after a reward must not let the code be claimed again.
    SettingsStore::Save();
    Rewarded.Raise(response.cash, response.btc);
}

}  // namespace qx::online
