// Console scripts: the player's own files, run line by line.
#include <string>

#include "app/console/Console.h"
#include "app/console/CoreCommands.h"

namespace {
struct NoGame : qx::app::ConsoleHost {
    void AdvanceGame(double, double) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoGame host;
    qx::app::Console console(host);
    console.SetOutput([](const std::string&) {});
    // Only commands without effects outside: the language itself is what is under test.
    console.Register("echo", [](qx::app::CommandContext& c) { c.Print(c.Rest(0)); });
    console.SetName("hdd", 42);
    console.RunScript(std::string_view(reinterpret_cast<const char*>(data), size), {true, false});
    return 0;
}
