/*
 * Makes and checks sign-in tokens and password hashes. Tokens and password salts both draw on
 * RandomBytes; tokens and their digests are written out by Hex, while passwords go through
 * Argon2id, which packs its settings and salt into its own text. Trouble with randomness or
 * hashing is thrown, whereas a password that does not match is a plain false.
 */
#include "Secrets.h"

#include <argon2.h>
#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace qx::server {
namespace {

// OWASP's minimum for Argon2id: 19 MiB, two passes, one lane.
constexpr std::uint32_t kTimeCost = 2;
constexpr std::uint32_t kMemoryKiB = 19 * 1024;
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string Hex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // High four bits first: 0xA7 becomes "a7".
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) throw std::runtime_error("cannot open /dev/urandom");
    std::size_t got = std::fread(out.data(), 1, count, f);
    // Closed before the length check, so the throw below leaks no handle.
    std::fclose(f);
    if (got != count) throw std::runtime_error("short read from /dev/urandom");
    return out;
}

std::string NewToken() {
    std::string bytes = RandomBytes(32);
    return Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string TokenHash(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

// The encoded text carries the costs, lanes and salt, so hashes stored earlier still verify after
// the constants above change.
std::string HashPassword(std::string_view password) {
    const std::string salt = RandomBytes(kSaltBytes);
    std::vector<char> encoded(argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id) + 1);
    int rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, password.data(), password.size(), salt.data(),
                                   salt.size(), kHashBytes, encoded.data(), encoded.size());
    if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2: ") + argon2_error_message(rc));
    return std::string(encoded.data());
}

bool VerifyPassword(std::string_view encoded, std::string_view password) {
    const std::string copy(encoded);  // argon2 wants a terminated string
    return argon2id_verify(copy.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void SpendVerificationTime(std::string_view password) {
    // Made on the first call and then kept. It has the same costs as real hashes, which is what
    // makes the time comparable.
    static const std::string dummy = HashPassword("not anybody's password");
    VerifyPassword(dummy, password);
}

}  // namespace qx::server
