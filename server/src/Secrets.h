#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::server {

// Bytes from the kernel's random source (/dev/urandom). Throws std::runtime_error when it cannot be read.
std::string RandomBytes(std::size_t count);
// A new sign-in token: 32 random bytes as 64 lower-case hexadecimal digits.
std::string NewToken();
// SHA-256 of text as hexadecimal: how tokens are stored, so a copy of the database signs nobody in.
std::string TokenHash(std::string_view token);

// Argon2id in its encoded form ("$argon2id$v=19$m=…"), with a fresh random salt.
std::string HashPassword(std::string_view password);
// Whether password matches an encoded hash (the comparison takes the same time for any mismatch).
bool VerifyPassword(std::string_view encoded, std::string_view password);
// Spends the time of one verification, so an unknown user name answers as slowly as a wrong password.
void SpendVerificationTime(std::string_view password);

}  // namespace qx::server
