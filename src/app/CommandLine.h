#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qx::app {

// "WIDTHxHEIGHT" with both sides from 64 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height);

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool keepGoing = false;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    std::string windowed;  // "WxH"
    std::string assetsDir;
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE

    // Fills `error` and returns nothing for a bad command line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace qx::app
