#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::platform::utf8 {

// The code point at s[i], moving i past it. Bytes that are not well-formed UTF-8 read as U+FFFD,
// one byte at a time, so any input walks to its end.
char32_t Next(std::string_view s, std::size_t& i);
void Append(std::string& out, char32_t codePoint);
std::size_t Length(std::string_view s);
// The byte offset of code point `index` (the size when index is past the end).
std::size_t Offset(std::string_view s, std::size_t index);

}  // namespace qx::platform::utf8
