#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::online {

// The cloud-save line of a menu page: the state in colour and a button that signs in or out.
class CloudSaveMenu : public platform::Component {
public:
    platform::Ref<platform::Text> login;      // the button's caption: "[Login]" or "[Logout]"
    platform::Ref<platform::Text> loginInfo;  // "Logged In" in green or "Logged Out" in red

    // The button: signs out when signed in, else signs in with the cloud save loading on its own.
    void Login();
    void Refresh();

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
