#pragma once

#include <cstdint>

namespace qx::platform {

// Uniform random numbers. One shared generator for the game (seeded from the clock at start-up,
// settable for tests and replays); instances for code that needs a stream of its own.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    // [min, maxExclusive); min when the range is empty.
    std::int32_t RangeInt(std::int32_t min, std::int32_t maxExclusive);
    // [min, max] inclusive of both ends.
    float RangeFloat(float min, float max);
    // [0, 1] inclusive.
    float Value();

    // The shared generator.
    static Random& Shared();
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static std::int32_t Range(std::int32_t min, std::int32_t maxExclusive) { return Shared().RangeInt(min, maxExclusive); }
    static float Range(float min, float max) { return Shared().RangeFloat(min, max); }
    static float value() { return Shared().Value(); }

private:
    std::uint64_t state_[4];
};

}  // namespace qx::platform
