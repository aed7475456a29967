#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace qx::platform

namespace qx::online {

class GiveawayCodes;

// The giveaway page of the room's pause menu: a code in, the reward into the room's money and
// the player's bitcoin. The lookup and the list of redeemed codes live in its GiveawayCodes.
class Giveaway : public platform::Component {
public:
    platform::Ref<platform::GameObject> home;
    platform::Ref<platform::GameObject> thankYou;
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::InputField> codeInput;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<GiveawayCodes> codes;

    void Claim();
    // Cash for the room being played (counted up, not at once) and bitcoin for the player.
    static void Pay(std::int32_t cash, float btc);

    // Follows the codes' state and pays their rewards; called once the fields are set (the
    // panel is hidden until opened, and a reward must be paid even so).
    void Connect();

private:
    void Redraw();
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
