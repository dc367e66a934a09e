#include "physics/uniform_random.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

float SpawnCoordinate(double a, double b) {
    return static_cast<float>(5.0 * a - 5.0 * b);
}

TEST(UniformRandom, FirstValuesFromSeedZero) {
    ResetUniformRandom();
    EXPECT_EQ(UniformRandom(), 1.0 / 4294967296.0);
    EXPECT_NEAR(static_cast<float>(UniformRandom()), 0.031379940f, 1e-8f);
    EXPECT_NEAR(static_cast<float>(UniformRandom()), 0.86104846f, 1e-7f);
}

TEST(UniformRandom, SpawnPositionsAfterTheStartUpFigure) {
    ResetUniformRandom();
    for (int i = 0; i < 3; ++i) // the start-up figure's colour
        UniformRandom();
    for (const auto& [x, z] : {std::pair{-0.352f, 1.765f}, std::pair{-1.964f, -3.851f}}) {
        const double r1 = UniformRandom(), r2 = UniformRandom();
        const double r3 = UniformRandom(), r4 = UniformRandom();
        EXPECT_NEAR(SpawnCoordinate(r1, r2), x, 1e-3f);
        EXPECT_NEAR(SpawnCoordinate(r3, r4), z, 1e-3f);
        for (int i = 0; i < 3; ++i) // that figure's colour
            UniformRandom();
    }
}

TEST(UniformRandom, StaysBelowOneAtTheTopOfTheSeedRange) {
    // Seed 0xFFFFFFFF is reached from the seed s with s * 134775813 + 1 = 2^32 - 1 (mod 2^32).
    // The exact double quotient stays below 1 where a float would round up to 1.
    const std::uint32_t inverse = [] {
        std::uint32_t x = 1; // Newton iteration for the inverse of an odd number mod 2^32
        for (int i = 0; i < 5; ++i)
            x *= 2u - 134775813u * x;
        return x;
    }();
    ResetUniformRandom((0xFFFFFFFFu - 1u) * inverse);
    const double r = UniformRandom();
    EXPECT_EQ(r, 4294967295.0 / 4294967296.0);
    EXPECT_LT(r, 1.0);
}

} // namespace

TEST(UniformRandom, ResumingFromAReadSeedRepeatsTheSameValues) {
    ResetUniformRandom();
    UniformRandom();
    const std::uint32_t seed = UniformRandomSeed();
    const double next[] = {UniformRandom(), UniformRandom(), UniformRandom()};
    EXPECT_NE(UniformRandomSeed(), seed);
    ResetUniformRandom(seed);
    for (double value : next)
        EXPECT_EQ(UniformRandom(), value);
}
