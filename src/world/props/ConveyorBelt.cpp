/*
 * Gives a body that stays in place a surface speed, through a jump and a move back in each fixed
 * step.
 */
#include "world/props/ConveyorBelt.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"

namespace qx::world {

using namespace platform;

void ConveyorBelt::Start() {
    if (!rb) rb = GetComponent<Rigidbody>();
}

void ConveyorBelt::FixedUpdate() {
    if (!rb) return;
    const Vector3 home = rb->position();
    // With moveDir (-3, 0, 0) and a step of 0.02 s the body jumps 0.06 m towards +x, and the move
    // home carries the load towards -x.
    rb->SetPosition(home - moveDir * Time::fixedDeltaTime());
    rb->MovePosition(home);
}

}  // namespace qx::world
