/*
 * Detects changes to a float by recomputing a hash and comparing. In memory, Set masks the bits
 * and keeps Mix of the plain ones, and Get unmasks and checks them. In the settings store, Store
 * writes the value beside its Checksum and Load recomputes it. The steps of Fnv, Finalize and
 * Checksum are part of the stored format: altering them makes Load refuse values already written.
 */
#include "shop/GuardedFloat.h"

#include <bit>
#include <cstdio>

#include "platform/core/Random.h"
#include "platform/storage/SettingsStore.h"

namespace qx::shop {

using platform::SettingsStore;

namespace {

// Each step can be undone (shifted xors, odd multipliers), so different inputs give different
// results; a change to masked_ alone therefore shows in Get.
std::uint64_t Finalize(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

std::uint64_t Fnv(std::uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string CheckKeyOf(const std::string& key) { return key + "Check"; }

}  // namespace

std::uint64_t GuardedFloat::Mix(std::uint32_t bits, std::uint64_t mask) { return Finalize(bits ^ (mask * 0x9E3779B97F4A7C15ull)); }

// The low bit keeps the mask from being 0, with which check_ would depend on the value alone.
GuardedFloat::GuardedFloat(float value) : mask_(platform::Random::Shared().NextU64() | 1u), masked_(0), check_(0) { Set(value); }

void GuardedFloat::Set(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    masked_ = bits ^ static_cast<std::uint32_t>(mask_ >> 16);
    check_ = Mix(bits, mask_);
    tampered_ = false;
}

float GuardedFloat::Get() const {
    const std::uint32_t bits = masked_ ^ static_cast<std::uint32_t>(mask_ >> 16);
    // The flag sticks: later calls return 0 as well, until Set stores a new value.
    if (Mix(bits, mask_) != check_) tampered_ = true;
    return tampered_ ? 0.0f : std::bit_cast<float>(bits);
}

std::string GuardedFloat::Checksum(const std::string& key, float value, const std::string& secret) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    h = Fnv(h, secret);
    h = Fnv(h, "|" + key + "|");
    // The bit pattern is hashed, so the stored float must read back exactly.
    h = Finalize(h ^ std::bit_cast<std::uint32_t>(value));
    h = Finalize(Fnv(h, secret));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void GuardedFloat::Store(const std::string& key, float value, const std::string& secret) {
    SettingsStore::SetFloat(key, value);
    SettingsStore::SetString(CheckKeyOf(key), Checksum(key, value, secret));
}

std::optional<float> GuardedFloat::Load(const std::string& key, const std::string& secret, bool& tampered) {
    tampered = false;
    if (!SettingsStore::HasKey(key)) return std::nullopt;
    // A value written as another kind (an integer typed into the file) reads as a different float
    // than the one the checksum was made of, so it fails the same way.
    const float value = SettingsStore::GetFloat(key, 0.0f);
    if (SettingsStore::KindOf(key) != "float" || SettingsStore::GetString(CheckKeyOf(key)) != Checksum(key, value, secret)) {
        tampered = true;
        return std::nullopt;
    }
    return value;
}

}  // namespace qx::shop
