#pragma once

#include "platform/core/Math.h"

namespace qx::component {

// The printer's four inks, each from 0 (empty) to 1 (full): yellow, magenta, cyan and black.
struct ColorYmck {
    float y = 0, m = 0, c = 0, k = 0;

    constexpr ColorYmck() = default;
    constexpr ColorYmck(float y_, float m_, float c_, float k_) : y(y_), m(m_), c(c_), k(k_) {}

    // The inks that print this colour: black takes what all three share, the rest the
    // difference to the brightest channel.
    static ColorYmck FromRgb(float r, float g, float b);
    platform::Color ToRgb() const;

    friend constexpr ColorYmck operator+(const ColorYmck& a, const ColorYmck& b) {
        return {a.y + b.y, a.m + b.m, a.c + b.c, a.k + b.k};
    }
    friend constexpr ColorYmck operator-(const ColorYmck& a, const ColorYmck& b) {
        return {a.y - b.y, a.m - b.m, a.c - b.c, a.k - b.k};
    }
    friend constexpr bool operator==(const ColorYmck&, const ColorYmck&) = default;
};

}  // namespace qx::component
