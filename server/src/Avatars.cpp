/*
 * Computes a picture from the user number alone, so the same number gives the same picture and
 * nothing needs storing: mixed bits 0 to 22 supply the colour, bits 24 to 38 the cells.
 */
#include "Avatars.h"

#include <vector>

#include "platform/codec/Image.h"

namespace qx::server {

std::string DefaultAvatar(std::int64_t userId) {
    // A 64-bit mix of the number, so neighbouring users look unlike each other.
    std::uint64_t h = static_cast<std::uint64_t>(userId) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    // 64 plus 0 to 127 keeps a channel within 64 to 191, darker than the 240 of the background.
    const std::uint8_t r = static_cast<std::uint8_t>(64 + (h & 0x7F));
    const std::uint8_t g = static_cast<std::uint8_t>(64 + ((h >> 8) & 0x7F));
    const std::uint8_t b = static_cast<std::uint8_t>(64 + ((h >> 16) & 0x7F));
    // (64 - 14) / 5 gives cells of 10 pixels, which with both margins fill the 64 exactly.
    constexpr int kSize = 64, kCells = 5, kMargin = 7, kCell = (kSize - 2 * kMargin) / kCells;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 240);
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            const int column = cx < 3 ? cx : kCells - 1 - cx;  // mirrored about the middle column
            // Three bits a row: row 4, column 2 reads bit 24 + 12 + 2 = 38.
            if (!((h >> (24 + cy * 3 + column)) & 1)) continue;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    std::uint8_t* p = &rgba[((kMargin + cy * kCell + y) * kSize + kMargin + cx * kCell + x) * 4];
                    p[0] = r, p[1] = g, p[2] = b;
                }
            }
        }
    }
    auto png = platform::Image::EncodePng(rgba.data(), kSize, kSize, false);
    return std::string(png.begin(), png.end());
}

}  // namespace qx::server
