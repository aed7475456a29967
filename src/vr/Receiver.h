#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/IReceiverDown.h"

namespace qx::vr {

// What a tap reaches: the level's player (and the room's pointer) calls Hit on the object its
// ray lands on. The room's tap targets and the level's are one kind.
using IReceiverDown = ui::IReceiverDown;

// A tap target that hands the tap on to whatever its OnClick is wired to (an enemy's Hurt, the
// barrier, the pickup).
class Receiver : public platform::Component, public IReceiverDown {
public:
    platform::Event<> OnClick;
    void Hit() override { OnClick.Raise(); }
};

// The way into the level from the room: a tap on it enters the virtual world.
class VirtualWorldEntry : public platform::Component, public IReceiverDown {
public:
    void Hit() override;
};

}  // namespace qx::vr
