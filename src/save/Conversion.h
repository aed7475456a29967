#pragma once

#include <cstdint>
#include <string>

namespace qx::save_management {

class Conversion {
public:
    // Megabytes as text: "999MB", "1.5GB", "2TB".
    static std::string Size(std::int64_t megabytes);
    // Linear mapping of s from [a1, a2] onto [b1, b2], not clamped.
    static float Map(float s, float a1, float a2, float b1, float b2) { return (s - a1) * (b2 - b1) / (a2 - a1) + b1; }
};

}  // namespace qx::save_management
