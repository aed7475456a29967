#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
}

namespace qx::component {

// Shows an object (a light, a glowing panel) only while its part is powered.
class EnableOnPower : public platform::Component {
public:
    platform::Ref<platform::GameObject> obj;

    void UpdatePower(bool on);
    void Awake() override;

private:
    platform::Subscription power_;
};

}  // namespace qx::component
