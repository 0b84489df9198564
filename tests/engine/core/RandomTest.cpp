/*
 * Checks that equal seeds give equal integer sequences and that values stay in range. Integer
 * ranges exclude their upper bound, while the float check allows it.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Random;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 7);
        EXPECT_EQ(x, b.Range(0, 7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
        differs |= x != c.Range(0, 7);
        float f = a.Range(-2.0f, 3.0f);
        // The other generators draw a float as well, to stay in step with the first.
        b.Range(-2.0f, 3.0f);
        c.Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(5, a.Range(5, 5)) << "an empty range gives its minimum";
}

TEST(Random, IntRangeCoversEveryValue) {
    Random r(7);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) ++seen[r.Range(0, 4)];
    // An even spread gives about 100 hits per value, and the fixed seed makes the result
    // repeatable.
    for (int n : seen) EXPECT_GT(n, 60);
}
