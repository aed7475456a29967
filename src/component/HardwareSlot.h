#pragma once

#include "component/Slot.h"
#include "platform/core/Event.h"

namespace qx::component {

class Hardware;

// A slot that holds one part and passes its board's power on to it. It is ready while it holds an
// undamaged part; a part that breaks in it stays attached but stops being ready, which a running
// board hears through onChanged and HardwareDisconnected.
class HardwareSlot : public Slot {
public:
    // Raised whenever the slot becomes ready or stops being ready.
    platform::Event<> onChanged;
    // The part is reachable through Hardware() during both.
    platform::Event<component::Hardware*> HardwareConnected;
    platform::Event<component::Hardware*> HardwareDisconnected;
    bool power = false;  // the board runs

    // The held part while ready, otherwise null.
    component::Hardware* Hardware() const;
    bool Ready() const { return ready_; }

    void SetComponent(world::Item& item) override;
    void RemoveComponent() override;
    // Stops being ready (the part broke or leaves) and takes the part's power.
    void DisableComponent();
    // The board's power to this slot and its part.
    void Switch(bool on);

protected:
    void ForgetLostItem() override;

private:
    platform::Ref<component::Hardware> hardware_;
    platform::Subscription damaged_;
    bool ready_ = false;
};

}  // namespace qx::component
