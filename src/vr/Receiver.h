#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::vr {

// What a tap in the level reaches: the level's player calls Hit on the object its ray lands on.
class IReceiverDown {
public:
    virtual ~IReceiverDown() = default;
    virtual void Hit() = 0;
};

// A tap target that hands the tap on to whatever its OnClick is wired to (an enemy's Hurt, the
// barrier, the pickup).
class Receiver : public platform::Component, public IReceiverDown {
public:
    platform::Event<> OnClick;
    void Hit() override { OnClick.Raise(); }
};

}  // namespace qx::vr
