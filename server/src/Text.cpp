/*
 * Checks text taken from requests and writes the current time as text. IsCleanText decodes UTF-8
 * byte by byte and is the base for the others: IsValidEmail calls it, and Utf16Length gives a
 * right count only for text that has passed it.
 */
#include "Text.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/DateTime.h"

namespace qx::server {

bool IsCleanText(std::string_view s, bool multiline) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            const bool control = b < 0x20 || b == 0x7F;
            if (control && !(multiline && (b == '\n' || b == '\r' || b == '\t'))) return false;
            ++i;
            continue;
        }
        std::size_t n;
        std::uint32_t cp;
        if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
        else return false;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs n bytes. The bytes C0 80 decode to 0 with n =
        // 2, and 0 < 0x80, so that long spelling of NUL is refused.
        if (cp < kMin[n] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return false;
        i += n;
    }
    return true;
}

std::size_t Utf16Length(std::string_view s) {
    std::size_t units = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;  // continuation bytes
        // A four-byte character lies above U+FFFF and takes a surrogate pair in UTF-16, so it
        // counts 2; the shorter forms count 1.
        units += (c & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

bool IsValidUsername(std::string_view name) {
    if (name.size() < 3 || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

bool IsValidEmail(std::string_view email) {
    if (email.size() > 254 || !IsCleanText(email, false)) return false;
    const auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string_view::npos)
        return false;
    return email.find(' ') == std::string_view::npos;
}

// Fixed-width fields from year down to second make text order the same as time order.
std::string UtcNow() { return platform::DateTime::UtcNow().ToString("yyyy-MM-dd'T'HH:mm:ss'Z'"); }

}  // namespace qx::server
