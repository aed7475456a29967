/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Encode accepts
 * any input, while Decode is strict, so each byte sequence has exactly one accepted text.
 */
#include "platform/codec/Base64.h"

#include <array>

namespace qx::platform::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    // Zero is the value of 'A', so characters outside the alphabet need a mark of their own. '='
    // is among them, which is how misplaced padding gets caught.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Encode(const std::uint8_t* data, std::size_t size) {
    // Sized once and filled in place: saves encode many megabytes of pictures this way.
    std::string out((size + 2) / 3 * 4, '\0');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, o += 4) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    // One or two leftover bytes are filled up with zero bits and '='. The single byte "M" (0x4D)
    // splits into 19 and 16, giving "TQ==".
    if (std::size_t rest = size - i; rest > 0) {
        std::uint32_t v = data[i] << 16;
        if (rest == 2) v |= data[i + 1] << 8;
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::vector<std::uint8_t> Decode(std::string_view text, std::size_t maxBytes) {
    if (text.size() % 4 != 0) throw DecodeError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // At most two '=' count as padding; a third falls among the data characters and is refused by
    // the table.
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::size_t outSize = text.size() / 4 * 3 - padding;
    if (outSize > maxBytes) throw DecodeError("Base64 data larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::uint8_t> out;
    out.reserve(outSize);
    const std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::size_t pos = i + k;
            int d;
            if (pos >= dataChars) {
                d = 0;  // padding, only at the very end (dataChars guarantees it)
            } else {
                d = kTable[static_cast<unsigned char>(text[pos])];
                if (d < 0) throw DecodeError("invalid Base64 character at " + std::to_string(pos));
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    // The loop writes three bytes per group, so this drops those made from padding: "TQ==" gives
    // three and keeps one.
    out.resize(outSize);
    // Bits below the last whole byte must be zero, or two texts would mean the same data.
    if (padding > 0) {
        // With one '=', three characters carry 18 bits for 16, leaving two spare; with two, 12
        // bits for 8, leaving four. "TQ==" passes, since 16 has its low four bits clear, but
        // "TR==" (17) throws.
        int last = kTable[static_cast<unsigned char>(text[dataChars - 1])];
        if ((padding == 1 && (last & 0x3)) || (padding == 2 && (last & 0xF)))
            throw DecodeError("Base64 text has stray bits before its padding");
    }
    return out;
}

}  // namespace qx::platform::Base64
