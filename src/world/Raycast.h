#pragma once

#include "platform/scene/Component.h"

namespace qx::world {

// The player's pointer interaction: picking, carrying and the tools. End() stops whatever drag
// or interaction is in progress.
class Raycast : public platform::Component {
public:
    bool dragRigidbody = true;  // picking up is allowed (seats forbid it while the player sits)

    virtual void End() {}
};

}  // namespace qx::world
