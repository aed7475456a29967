#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Collider;
}

namespace qx::world {

// A volume that tells the scene when the player steps in and out (the lift's floor, snow areas):
// its events carry the player's collider. Nothing else that passes through is reported.
class Trigger : public platform::Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    platform::Event<platform::Collider&> triggerEnter;
    platform::Event<platform::Collider&> triggerExit;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // The collider is the player's (its object, or the body it belongs to, is tagged "Player").
    static bool IsPlayer(const platform::Collider& collider);
};

}  // namespace qx::world
