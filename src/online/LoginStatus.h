#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Image;
}

namespace qx::online {

// An icon whose colour shows the cloud-save sign-in: green when signed in, red when not.
class LoginStatus : public platform::Component {
public:
    static constexpr platform::Color kSignedIn{50.0f / 255, 1, 50.0f / 255, 1};
    static constexpr platform::Color kSignedOut{1, 50.0f / 255, 50.0f / 255, 1};

    platform::Ref<platform::Image> loginIcon;

    void Start() override;
    void OnDestroy() override;

private:
    void Paint();
    platform::Subscription changed_;
};

}  // namespace qx::online
