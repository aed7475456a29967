#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/IReceiverDown.h"

namespace qx::world {

// A tap target whose reaction is bound in the scene: a tap on its object's collider raises
// `onHit` (a case's power button, a prop's switch).
class TapTarget : public platform::Component, public ui::IReceiverDown {
public:
    platform::Event<> onHit;

    void Hit() override { onHit.Raise(); }
};

}  // namespace qx::world
