#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::frame {

// The about page: the game's version, the best benchmark score, the credit and the player's bitcoin.
class AboutMenu : public platform::Component {
public:
    static constexpr const char* kCreator = "<color=orange>Torvane</color>";

    platform::Ref<platform::Text> version;
    platform::Ref<platform::Text> score;
    platform::Ref<platform::Text> creatorText;
    platform::Ref<platform::Text> bitcoinText;

    void Refresh();
    // The balance as the page shows it: "0.####" and " BTC".
    static std::string BitcoinText(double balance);

    void Awake() override;
    void OnEnable() override;

private:
    platform::Subscription languageChanged_;
};

}  // namespace qx::frame
