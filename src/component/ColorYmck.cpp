/*
 * Converts between RGB and the four inks.
 */
#include "component/ColorYmck.h"

#include <algorithm>

namespace qx::component {

ColorYmck ColorYmck::FromRgb(float r, float g, float b) {
    const float max = std::max({r, g, b});
    // Black has no brightest channel to divide by.
    if (max == 0) return {0, 0, 0, 1};
    // (0.5, 0.25, 0) gives y 1, m 0.5, c 0, k 0.5.
    return {(max - b) / max, (max - g) / max, (max - r) / max, 1 - max};
}

platform::Color ColorYmck::ToRgb() const {
    const float x = 1 - k;
    return {(1 - c) * x, (1 - m) * x, (1 - y) * x, 1};
}

}  // namespace qx::component
