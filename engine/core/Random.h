// The seeded random source every system draws from (xoshiro128**). The same seed gives
// the same sequence on every machine, which headless runs and determinism tests rely on.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    bool Chance(float probability);  // true with the given probability in [0, 1]

private:
    uint32_t m_State[4];
};

}  // namespace engine
