#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace qx::component::software::os {

// The firmware's settings, kept by the board and saved with it under "bios": {"order": [...]}.
struct BiosSettings {
    std::vector<std::int32_t> order;  // drive item ids, most preferred first

    nlohmann::ordered_json ToJson() const;
    // DecodeError when the value is not an object whose "order" (if present) is an array of ints.
    static BiosSettings FromJson(const nlohmann::ordered_json& value);
};

}  // namespace qx::component::software::os
