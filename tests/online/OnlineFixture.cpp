/*
 * Encodes a square PNG in which all four channels of each pixel, alpha included, hold the same
 * shade.
 */
#include "OnlineFixture.h"

#include "platform/codec/Image.h"

namespace qx::test {

std::string OnlineTest::PngText(int side, std::uint8_t shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), shade);
    auto png = platform::Image::EncodePng(rgba.data(), side, side, false);
    return std::string(png.begin(), png.end());
}

}  // namespace qx::test
