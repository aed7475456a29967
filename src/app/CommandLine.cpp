/*
 * Turns the program's arguments into a CommandLine value, or into one error message at the first
 * argument it can't use. Parse walks the list once from left to right, and options that need a
 * value take it from the next argument. Checks on a single value happen as it is read, while the
 * one rule that joins two options waits until the whole list is known. Nothing is opened or
 * applied here: the result is plain data that Application and GameWindow act on later.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace qx::app {

// Each from_chars call must stop exactly at its boundary, the 'x' or the end of the text, so
// "1280x720" passes while "1280x720p" and "1280 x720" fail. Negative numbers parse but fall below
// 64. The outputs may already be changed when this returns false, so use them only after true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* end = text.data() + text.size();
    auto w = std::from_chars(text.data(), text.data() + x, width);
    auto h = std::from_chars(text.data() + x + 1, end, height);
    if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end) return false;
    return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving `i` here makes the loop skip the value on its next turn. `a` still refers to the
        // option itself, and the next argument is taken as it stands, even if it starts with
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--keep-going") cl.keepGoing = true;
        else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--assets-dir") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(cl.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--windowed") {
            if (!value(cl.windowed)) return std::nullopt;
            // These numbers serve only the check. The text is what gets stored, and
            // GameWindow::Open parses it again.
            int width = 0, height = 0;
            if (!ParseWindowSize(cl.windowed, width, height)) {
                error = "--windowed takes WIDTHxHEIGHT from 64x64 to 16384x16384, such as 1280x720";
                return std::nullopt;
            }
        } else if (a == "--set") {
            std::string kv;
            if (!value(kv)) return std::nullopt;
            auto eq = kv.find('=');
            // Only the first '=' splits, so "a=b=c" gives key "a" with value "b=c". "a=" is a
            // valid empty value, but "=b" has no key and is refused.
            if (eq == std::string::npos || eq == 0) {
                error = "--set takes KEY=VALUE";
                return std::nullopt;
            }
            cl.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Tested after the loop because the two options can come in either order.
    if (cl.headless && !cl.screenshot.empty()) {
        // Nothing is drawn without a window: a placeholder file would pass for a picture.
        error = "--screenshot needs a window: leave out --headless (under xvfb-run, or with SDL_VIDEODRIVER=offscreen)";
        return std::nullopt;
    }
    return cl;
}

// Kept in step by hand with the options in Parse and the statuses returned by Application.
std::string CommandLine::Usage() {
    return "Usage: vexlor [options]\n"
           "  --headless          run without a window, sound or GPU (scripts, tests, servers)\n"
           "  --script FILE       run console commands from FILE, then quit\n"
           "  --keep-going        go on after a failed command (exit status 2 at the end)\n"
           "  --data-dir DIR      keep saves, settings and logs in DIR\n"
           "  --assets-dir DIR    read the game's assets from DIR\n"
           "  --set KEY=VALUE     set a setting for this run\n"
           "  --screenshot FILE   draw the frame after the script (or the first frame) into FILE (PNG), then quit\n"
           "  --windowed WxH      open a window of this size instead of full screen\n"
           "  --version           print the version\n"
           "  --help              print this help\n"
           "Without --script, the console reads commands from standard input.\n"
           "Exit status: 0 success, 1 a failed expect, 2 a failed command, 3 a bad command line,\n"
           "4 no window could be opened or the screenshot could not be written.\n";
}

}  // namespace qx::app
