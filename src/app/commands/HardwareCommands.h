#pragma once

namespace qx::app {

class Console;

// insert, pull, power, board, temperature, damaged, link — computers in the room; and the lookup
// that finds a board's screen for the "… on BOARD" commands.
void RegisterHardwareCommands(Console& console);

}  // namespace qx::app
