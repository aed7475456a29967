#pragma once

namespace qx::app {

class Console;

// room save, money, notice, playtime, player, spawn, items, info, delete — inside a room.
void RegisterRoomCommands(Console& console);

}  // namespace qx::app
