#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::online {

struct GiveawayResponse;

// Promotional codes, as the giveaway page redeems them: looked up on the giveaway service, the
// reward credited once, and the code remembered on this device (settings key "Giveaway", the
// codes joined by ","). The page shows the panels from the state below.
class GiveawayCodes : public platform::Component {
public:
    static constexpr const char* kSettingsKey = "Giveaway";
    static constexpr const char* kAlreadyClaimed = "You already claimed this code";

    // The codes redeemed here, read from the settings on first use. A device that never
    // redeemed one holds one empty code, so an empty code is always refused.
    static const std::vector<std::string>& claimedCodes();
    static bool IsClaimed(const std::string& code);
    // Forgets what was read, so the next use reads the settings again (tests, a new data folder).
    static void ReloadClaimedCodes();

    // The claim button, with the code field's text.
    void Claim(const std::string& code);
    platform::Sequence RequestGiveaway(std::string code);
    // Remembers the code and hands the reward to Rewarded.
    void Claim(const std::string& code, const GiveawayResponse& response);

    bool homeVisible = true;
    bool thankYouVisible = false;
    bool claimInteractable = true;  // stays off once a claim has been sent
    std::string infoText;           // the thank-you line; the page's own text unless already claimed

    platform::Event<> Changed;
    // Cash for the room being played (not instant) and bitcoin for the player's balance.
    platform::Event<std::int32_t, float> Rewarded;
};

}  // namespace qx::online
