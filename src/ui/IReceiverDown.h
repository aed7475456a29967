#pragma once

namespace qx::ui {

// Something in the room that reacts to being tapped (a light switch, a target of the shooting
// level): the pointer code calls Hit() on the object a tap lands on.
class IReceiverDown {
public:
    virtual ~IReceiverDown() = default;
    virtual void Hit() = 0;
};

}  // namespace qx::ui
