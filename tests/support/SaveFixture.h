#pragma once

// Save files as the game writes them, for tests of code that moves them around: a header JSON
// line, the content, every UTF-16 code unit XOR-ed with a one-byte key, written as UTF-8,
// gzip-compressed for the web service.

#include <cstdint>
#include <string>

#include "platform/codec/Gzip.h"

namespace qx::test {

inline std::string ScrambleAscii(const std::string& text, std::uint8_t key) {
    std::string out;
    for (unsigned char c : text) {
        const unsigned unit = c ^ key;  // the text is ASCII: one unit each, below 256 after the XOR
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

// The stored file of a room saved by game version `version`.
inline std::string SaveFile(const std::string& version, const std::string& roomName = "Room",
                            const std::string& content = R"({"items":[]})", std::uint8_t key = 0xA7) {
    const std::string header = R"({"version":")" + version + R"(","roomName":")" + roomName + R"(","coin":100})";
    return ScrambleAscii(header + "\n" + content, key);
}

inline std::string Gzipped(const std::string& bytes) {
    auto z = platform::Gzip::Compress(bytes);
    return std::string(z.begin(), z.end());
}

}  // namespace qx::test
