/*
 * Turns the text by which a command names an item into an id, and the id into the live item of the
 * open room. A reference starting with # is parsed as hexadecimal; other text is looked up among
 * the console's names.
 */
#include "app/commands/Refs.h"

#include "app/console/Console.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "world/Item.h"

namespace qx::app {

std::string ItemIdText(std::int32_t id) { return platform::Format("{0:X8}", id); }

std::int32_t ResolveItemId(CommandContext& c, const std::string& ref) {
    if (!ref.empty() && ref[0] == '#') {
        const std::string hex = ref.substr(1);
        // Eight digits fill 32 bits exactly: #0000002A gives 2 * 16 + 10 = 42, and from #80000000
        // up the cast yields a negative id.
        bool ok = hex.size() == 8;
        std::uint32_t value = 0;
        for (char ch : hex) {
            const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0) ok = false;
            else value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        if (!ok) c.Fail("an item id is # and eight hexadecimal digits, not " + ref);
        return static_cast<std::int32_t>(value);
    }
    std::int32_t id = 0;
    if (!c.console().LookupName(ref, id)) c.Fail("unknown name " + ref);
    return id;
}

world::Item& ResolveItem(CommandContext& c, const std::string& ref) {
    const std::int32_t id = ResolveItemId(c, ref);
    frame::Main* main = frame::Main::Instance();
    if (!main) c.Fail("no room is open");
    // Id 0 stands for no item, so it is refused without a search.
    world::Item* item = id != 0 ? main->GetItemById(id) : nullptr;
    if (!item) c.Fail("no item " + ItemIdText(id) + " in the room (" + ref + ")");
    return *item;
}

}  // namespace qx::app
