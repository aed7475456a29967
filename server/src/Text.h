#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::server {

// Well-formed UTF-8 without NUL or other control characters (line breaks and tabs allowed when
// multiline). Everything the service stores as text passes this first.
bool IsCleanText(std::string_view text, bool multiline);
// Length in UTF-16 code units, as the game counts text; text must be well-formed UTF-8.
std::size_t Utf16Length(std::string_view text);
// 3 to 32 letters, digits, '_', '-' or '.'.
bool IsValidUsername(std::string_view name);
// Something before and after one "@", no blanks, at most 254 characters.
bool IsValidEmail(std::string_view email);
// Now, in UTC, as the service writes dates ("2024-05-01T10:20:30Z").
std::string UtcNow();

}  // namespace qx::server
