#pragma once

#include <cstdint>
#include <string>

namespace qx::world {
class Item;
}

namespace qx::app {

class CommandContext;

// The references of the console language, for every command that names an object: a name given
// by "spawn … as NAME", or "#" and the item id in eight hexadecimal digits ("#0000002A").
// These fail the command (unknown name, a malformed id, no such item in the room).
world::Item& ResolveItem(CommandContext& context, const std::string& ref);
std::int32_t ResolveItemId(CommandContext& context, const std::string& ref);

// An item id as the console prints it: eight upper-case hexadecimal digits.
std::string ItemIdText(std::int32_t id);

}  // namespace qx::app
