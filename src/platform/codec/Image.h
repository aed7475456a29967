#pragma once

#include <cstdint>
#include <vector>

#include "platform/codec/DecodeError.h"

namespace qx::platform {

// Pixels as decoded: rows top to bottom, four bytes a pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;
};

namespace Image {
// Pictures beyond this many pixels are refused before their pixels are allocated.
inline constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

// PNG or JPEG, told apart by their signatures; DecodeError for anything else or anything damaged.
DecodedImage Decode(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels = kMaxPixels);
DecodedImage DecodePng(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels = kMaxPixels);
DecodedImage DecodeJpeg(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels = kMaxPixels);
bool IsPng(const std::uint8_t* data, std::size_t size);
bool IsJpeg(const std::uint8_t* data, std::size_t size);

// From rows top to bottom of four bytes a pixel; RGB when withAlpha is false.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height, bool withAlpha);
// quality from 1 to 100.
std::vector<std::uint8_t> EncodeJpeg(const std::uint8_t* rgba, int width, int height, int quality = 90);
}  // namespace Image

}  // namespace qx::platform
