#pragma once

#include "platform/scene/Component.h"

namespace qx::world {

// What a bomb leaves: it damages what is near, pushes every body in range once, shakes the
// player's view, and is gone two seconds later.
class Explosion : public platform::Component {
public:
    float damageRange = 5;
    float range = 10;
    float explosionForce = 40;

    void Start() override;
};

}  // namespace qx::world
