#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/codec/DecodeError.h"

namespace qx::platform::Gzip {

// RFC 1952 gzip.
std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size, int level = 6);
inline std::vector<std::uint8_t> Compress(std::string_view data, int level = 6) {
    return Compress(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), level);
}
// Throws DecodeError on a damaged or truncated stream, a bad checksum, trailing garbage, or output
// beyond maxBytes (untrusted input can claim any size: the cap is the caller's).
std::vector<std::uint8_t> Decompress(const std::uint8_t* data, std::size_t size, std::size_t maxBytes);
inline std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& data, std::size_t maxBytes) {
    return Decompress(data.data(), data.size(), maxBytes);
}

}  // namespace qx::platform::Gzip
