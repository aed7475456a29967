#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qx::world {

// Marks a draggable item with the kind of slot it fits: while the player picks it up, the slots
// whose `target` equals `str` and that accept the item's code light their hint boxes.
class Hint : public platform::Component {
public:
    std::string str;
};

}  // namespace qx::world
