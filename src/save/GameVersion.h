#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::save_management {

// A version number as saves record it: major.minor[.build[.revision]].
struct GameVersion {
    int major = 0;
    int minor = 0;
    int build = -1;     // -1: not given
    int revision = -1;

    // Two to four dot-separated whole numbers of at most nine digits each; nothing for any other text.
    static std::optional<GameVersion> Parse(std::string_view text);
    // The running game's own version.
    static GameVersion Current();
    std::string ToString() const;
};

}  // namespace qx::save_management
