/*
 * Generates a repeatable sequence: Seed spreads a 64-bit seed over the four state words, and the
 * other draws derive from NextU32, which advances them. Adding, removing or reordering draws
 * therefore changes the later results for that seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // Each SplitMix call advances seed, so a and b differ and the state cannot be all zero, which
    // NextU32 could never leave.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    m_State[0] = uint32_t(a);
    m_State[1] = uint32_t(a >> 32);
    m_State[2] = uint32_t(b);
    m_State[3] = uint32_t(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t* s = m_State;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without a draw, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Takes the high half of draw * span: a draw of 2^31 with a span of 10 gives 5.
    return int(int64_t(minInclusive) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
float Random::Value() { return float(NextU32() >> 8) / float((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

bool Random::Chance(float probability) { return Value() < probability; }

}  // namespace engine
