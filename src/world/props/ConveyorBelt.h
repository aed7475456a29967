#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Rigidbody;
}

namespace qx::world {

// A belt that stays where it is yet carries what rests on it along moveDir: each step its
// kinematic body is stepped forward and moved back, and the move drags the load along.
class ConveyorBelt : public platform::Component {
public:
    platform::Vector3 moveDir{0, 0, 0};  // metres per second
    platform::Ref<platform::Rigidbody> rb;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace qx::world
