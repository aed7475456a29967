#pragma once

#include <functional>

namespace qx::frame {

// The player's bitcoin balance belongs to the economy; the menus only show it and ask for it to
// be stored when the player leaves a room. The economy installs its own functions here.
struct BitcoinHook {
    // The balance; until the economy installs one, the stored "Bitcoin" setting (0 when absent).
    static std::function<double()>& Balance();
    // Stores the balance; until the economy installs one, nothing.
    static std::function<void()>& Save();
};

}  // namespace qx::frame
