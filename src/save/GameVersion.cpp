/*
 * Parses version numbers from text and writes them back, with -1 marking a build or revision that
 * was not given.
 */
#include "save/GameVersion.h"

#include <charconv>

namespace qx::save_management {

// "1.12.3" gives 1, 12, 3 and -1.
std::optional<GameVersion> GameVersion::Parse(std::string_view text) {
    int parts[4] = {0, 0, -1, -1};
    int count = 0;
    std::size_t start = 0;
    while (true) {
        if (count == 4) return std::nullopt;
        std::size_t dot = text.find('.', start);
        // A trailing dot, as in "1.2.", leaves an empty last part, which is refused below.
        std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Digits only: no sign, no blanks, and short enough that it cannot overflow.
        if (part.empty() || part.size() > 9) return std::nullopt;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        // Cannot fail after the checks above: nine digits make at most 999999999, which fits a
        // 32-bit int.
        std::from_chars(part.data(), part.data() + part.size(), parts[count]);
        ++count;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return GameVersion{parts[0], parts[1], parts[2], parts[3]};
}

GameVersion GameVersion::Current() {
    // Parsed on the first call and kept; if the built-in text does not parse, the version is 0.0.
    static const GameVersion current = Parse(VEXLOR_VERSION).value_or(GameVersion{});
    return current;
}

std::string GameVersion::ToString() const {
    std::string s = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) s += "." + std::to_string(build);
    // A revision without a build is left out, since it would otherwise read back as the build.
    if (build >= 0 && revision >= 0) s += "." + std::to_string(revision);
    return s;
}

}  // namespace qx::save_management
