#pragma once

#include "platform/scene/Component.h"

namespace qx::component {

// An ink cartridge (an item tagged "Ink"): the inks it fills up when dropped onto a printer.
class PrinterInk : public platform::Component {
public:
    bool y = false, m = false, c = false, k = false;
};

}  // namespace qx::component
