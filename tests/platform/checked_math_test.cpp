// Guarded arithmetic raises instead of wrapping or truncating.
#include "platform/checked_math.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

// Each result sits at or near a limit of its type, so a guard that raises one step too early fails
// here.
TEST(CheckedMath, InRangeResultsAreExact) {
    EXPECT_EQ(CheckedAdd<std::int32_t>(2147483640, 7), 2147483647);
    EXPECT_EQ(CheckedSub<std::int64_t>(-5, 7), -12);
    // 46340 is the largest integer whose square fits 32 signed bits; 46341 squared is 2147488281,
    // past 2147483647.
    EXPECT_EQ(CheckedMul<std::int32_t>(-46340, 46340), -2147395600);
    EXPECT_EQ(CheckedNarrow<std::uint8_t>(255), 255);
    EXPECT_EQ(CheckedNarrow<std::int16_t>(std::int64_t{-32768}), -32768);
}

TEST(CheckedMath, OverflowRaisesIntOverflow) {
    constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    EXPECT_THROW(CheckedAdd<std::int32_t>(max32, 1), EIntOverflow);
    EXPECT_THROW(CheckedSub<std::int64_t>(min64, 1), EIntOverflow);
    // The product is 2147483648, one above the maximum.
    EXPECT_THROW(CheckedMul<std::int32_t>(65536, 32768), EIntOverflow);
    // Unsigned wrapping is legal C++ and would give 4294967295, yet it must raise too.
    EXPECT_THROW(CheckedSub<std::uint32_t>(0u, 1u), EIntOverflow);
    try {
        CheckedAdd<std::int32_t>(max32, max32);
        FAIL() << "no error";
    } catch (const EIntOverflow& e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
}

TEST(CheckedMath, OutOfRangeNarrowingRaisesRangeError) {
    EXPECT_THROW(CheckedNarrow<std::uint8_t>(256), ERangeError);
    EXPECT_THROW(CheckedNarrow<std::uint8_t>(-1), ERangeError);
    // Same width, but the sign bit would turn this value into -2147483648.
    EXPECT_THROW(CheckedNarrow<std::int32_t>(std::uint32_t{2147483648u}), ERangeError);
    try {
        // Plain truncation would give 70000 - 65536 = 4464.
        CheckedNarrow<std::uint16_t>(70000);
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
}
