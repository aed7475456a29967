#pragma once

namespace qx::app {

class Console;

// tap-at, tap-item, drag, hold, release, axis, sit, stand, lift, mode, carrying, hints — the
// player's hands and controls, through the same input path as a finger (docs/console.md).
void RegisterInteractionCommands(Console& console);

}  // namespace qx::app
