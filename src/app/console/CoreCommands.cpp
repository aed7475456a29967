/*
 * Registers the commands that need nothing but the console, its host, the settings store and the
 * process itself. Handlers read their words through the context, whose accessors throw on missing
 * or malformed ones, and answer through Print, so expect lines can check the result. They keep no
 * state of their own.
 */
#include "app/console/CoreCommands.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include "app/console/Console.h"
#include "platform/core/Format.h"
#include "platform/storage/SettingsStore.h"

namespace qx::app {

using platform::SettingsStore;

namespace {

// Kilobytes of a "VmRSS:"-style line of the kernel's status of this process; -1 when unknown.
long StatusKilobytes(const std::string& field) {
    // This file exists on Linux; where it cannot be opened, the loop never runs and the result is
    // -1.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0) continue;
        // strtol skips the blanks after the colon and stops before the unit, so "VmRSS:   1234 kB"
        // gives 1234. The field must therefore include its colon.
        return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
}

}  // namespace

void RegisterCoreCommands(Console& console) {
    console.Register("echo", [](CommandContext& c) { c.Print(c.Rest(0)); }, "echo WORDS…");

    console.Register(
        "advance",
        [](CommandContext& c) {
            double seconds = c.Number(0);
            double frame = c.count() > 1 ? c.Number(1) : 1.0 / 60.0;
            if (seconds < 0) c.Fail("cannot advance by a negative time");
            // A zero or negative frame would never use up the time to run, so it is refused before
            // the host sees it.
            if (frame <= 0) c.Fail("the frame length must be positive");
            c.console().host().AdvanceGame(seconds, frame);
        },
        "advance SECONDS [FRAME]");

    console.Register(
        "memory",
        [](CommandContext& c) {
            c.Print("resident " + std::to_string(StatusKilobytes("VmRSS:")) + " KB, peak " +
                    std::to_string(StatusKilobytes("VmHWM:")) + " KB");
        },
        "memory");

    // Only notes the request; RunScript acts on it once this handler has returned.
    console.Register(
        "quit", [](CommandContext& c) { c.console().RequestQuit(c.count() > 0 ? c.Integer(0) : 0); }, "quit [STATUS]");

    console.Register(
        "setting",
        [](CommandContext& c) {
            const std::string& key = c.Arg(0);
            // The stored kind picks the getter; a key with no kind prints "none".
            std::string kind = SettingsStore::KindOf(key);
            if (kind.empty()) c.Print("none");
            else if (kind == "int") c.Print(std::to_string(SettingsStore::GetInt(key)));
            else if (kind == "float") c.Print(platform::FloatToString(SettingsStore::GetFloat(key)));
            else c.Print(SettingsStore::GetString(key));
        },
        "setting KEY");

    console.Register(
        "set-setting",
        [](CommandContext& c) {
            const std::string& key = c.Arg(0);
            // Rest joins all remaining words, so a string value with spaces needs no quotes.
            std::string value = c.Rest(1);
            if (c.count() < 2) c.Fail("missing value");
            int i = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), i);
            // Tries int, then float, then string, and a number must use up the whole value: "5" is
            // stored as an int, "5.0" as a float and "5 apples" as a string. An integer too large
            // for int, such as 3000000000, falls through to float.
            if (r.ec == std::errc() && r.ptr == value.data() + value.size()) {
                SettingsStore::SetInt(key, i);
                return;
            }
            float f = 0;
            auto rf = std::from_chars(value.data(), value.data() + value.size(), f);
            // from_chars accepts "inf" and "nan"; the finite test sends them on to be stored as
            // strings.
            if (rf.ec == std::errc() && rf.ptr == value.data() + value.size() && std::isfinite(f)) {
                SettingsStore::SetFloat(key, f);
                return;
            }
            SettingsStore::SetString(key, value);
        },
        "set-setting KEY VALUE");

    console.Register(
        "help",
        [](CommandContext& c) {
            for (const std::string& name : c.console().CommandNames()) c.Print(name);
        },
        "help");
}

}  // namespace qx::app
