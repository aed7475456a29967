#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::server {

// What an uploaded file says about itself.
struct SaveSummary {
    bool valid = false;
    std::string error;    // why it was refused
    std::string version;  // the game version that wrote it
    std::size_t inflatedBytes = 0;
};

// Checks that `gzip` is one complete gzip member holding a saved room no larger than
// `maxInflatedBytes`, and reads the game version from the room's header. The header is the first
// line of the save text, a JSON object scrambled by the game with a one-byte key: since the object
// starts with "{", its first character gives the key away, so no key is built in here.
SaveSummary InspectSave(std::string_view gzip, std::size_t maxInflatedBytes);

}  // namespace qx::server
