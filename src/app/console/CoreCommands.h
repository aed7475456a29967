#pragma once

namespace qx::app {
class Console;
// echo, advance, quit, setting, set-setting, help.
void RegisterCoreCommands(Console& console);
}  // namespace qx::app
