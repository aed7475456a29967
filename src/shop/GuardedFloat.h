#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx::shop {

// A float that notices when it was changed behind its back.
//
// In memory the value is kept masked with a key drawn for each holder, next to a checksum of the
// plain value: a memory scanner looking for the balance finds nothing, and a changed word makes
// Get() report tampering. In the settings store the value is written as it is (a plain float, so
// older readers keep working) with a keyed checksum next to it under KEY + "Check"; a value edited
// by hand no longer matches and Load() refuses it.
//
// This keeps out casual edits of settings.json and simple memory scanners. It does not stop anyone
// who reads the game's code: the checksum's key is part of the program.
class GuardedFloat {
public:
    GuardedFloat() : GuardedFloat(0.0f) {}
    explicit GuardedFloat(float value);

    // The value; after tampering was noticed, 0 (and tampered() says so).
    float Get() const;
    void Set(float value);
    bool tampered() const { return tampered_; }

    // Writes value under `key` and its checksum under key + "Check".
    static void Store(const std::string& key, float value, const std::string& secret);
    // The stored value when its checksum matches; nothing when the key is absent; and
    // `tampered` set (with nothing returned) when a value is there without a matching checksum.
    static std::optional<float> Load(const std::string& key, const std::string& secret, bool& tampered);
    // The checksum of a value as it is stored (16 hexadecimal digits).
    static std::string Checksum(const std::string& key, float value, const std::string& secret);

private:
    static std::uint64_t Mix(std::uint32_t bits, std::uint64_t mask);

    std::uint64_t mask_;
    std::uint32_t masked_;
    std::uint64_t check_;
    mutable bool tampered_ = false;
};

}  // namespace qx::shop
