#pragma once

#include <string>

namespace qx::component {
class Slot;
}

namespace qx::app {

class CommandContext;
class Console;

// insert, pull, power, board, temperature, damaged, link, devices, display — computers in the
// room; and the lookup that finds a board's screen for the "… on BOARD" commands.
void RegisterHardwareCommands(Console& console);

// The slot that HOST GROUP INDEX names (the words of insert): a case's or board's slot group, or
// a case's "motherboard"; fails the command when there is none.
component::Slot& SlotOf(CommandContext& c, const std::string& host, const std::string& group, int index);

}  // namespace qx::app
