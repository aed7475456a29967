#pragma once

namespace qx::app {

class Console;

// bitcoin, set-bitcoin, buy, shop, earn, cashout, deliveries — the room's shop and coin panel.
void RegisterShopCommands(Console& console);

}  // namespace qx::app
