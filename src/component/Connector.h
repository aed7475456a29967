#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::component {

class Slot;

// Marks an item as held by a slot (the slot adds it) and is the handle that frees it: the removal
// tool calls Break(), and a knock that breaks the holding joint does the same. It stays for one
// second after the item was freed, so that no slot takes the item straight back.
class Connector : public platform::Component {
public:
    platform::Ref<Slot> slot;

    void Break();
    void Wait();

    void OnJointBreak(float breakForce) override;
    void OnDestroy() override;

private:
    void Free();
    bool freed_ = false;
};

}  // namespace qx::component
