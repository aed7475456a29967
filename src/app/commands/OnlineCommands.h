#pragma once

namespace qx::app {

class Console;

// online wait, account, gallery, server: the web service as the menus see it. Requests run in
// real time while the game clock runs in frames, so scripts wait for them with "online wait".
void RegisterOnlineCommands(Console& console);

}  // namespace qx::app
