#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/DecodeError.h"

namespace qx::platform::Base64 {

std::string Encode(const std::uint8_t* data, std::size_t size);
inline std::string Encode(const std::vector<std::uint8_t>& data) { return Encode(data.data(), data.size()); }
inline std::string Encode(std::string_view data) {
    return Encode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}
// Standard alphabet with padding, nothing else: whitespace, a wrong length, misplaced padding or
// stray bits throw DecodeError. maxBytes refuses larger results before decoding.
std::vector<std::uint8_t> Decode(std::string_view text, std::size_t maxBytes = SIZE_MAX);

}  // namespace qx::platform::Base64
