#pragma once

namespace qx::app {

class Console;

// menu, room new, room open, room example, room leave, saves: the main menu and the way into
// and out of rooms, as a player would go through them.
void RegisterMenuCommands(Console& console);

}  // namespace qx::app
