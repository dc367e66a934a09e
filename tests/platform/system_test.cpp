// The floating-point environment, the clocks and the cursor.
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/form.h"
#include "platform/fp_env.h"
#include "platform/process_memory.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>

TEST(FloatingPoint, MaskingMakesDivisionByZeroAndInvalidOperationsQuiet) {
    feenableexcept(FE_DIVBYZERO | FE_INVALID); // a trap someone else left armed
    MaskFloatingPointExceptions();
    EXPECT_EQ(fegetexcept(), 0);
    // volatile keeps the compiler from working out the two divisions at build time, so they really
    // run with the exceptions masked.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
    EXPECT_TRUE(std::isnan(zero / zero));
}

namespace {
class FixedClock final : public TClockSource {
public:
    // Sixteen ticks short of the 32-bit wrap, so the test covers a count with its top bit set.
    std::uint32_t TickCount() override { return 0xFFFFFFF0u; }
    std::int64_t PerformanceCounter() override { return 42; }
    std::int64_t PerformanceFrequency() override { return 1000; }
};
} // namespace

TEST(Clock, ReadsTheSystemOrAReplacementSource) {
    EXPECT_GT(QueryPerformanceFrequency(), 0);
    const std::int64_t before = QueryPerformanceCounter();
    EXPECT_GE(QueryPerformanceCounter(), before);

    FixedClock fixed;
    // SetClockSource hands back the source it replaces, null standing for the system clock. fixed
    // is a local, so it has to be uninstalled before the test returns, or a dangling pointer would
    // stay behind.
    EXPECT_EQ(SetClockSource(&fixed), nullptr);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    EXPECT_EQ(QueryPerformanceCounter(), 42);
    EXPECT_EQ(QueryPerformanceFrequency(), 1000);
    EXPECT_EQ(SetClockSource(nullptr), &fixed);
    EXPECT_GE(QueryPerformanceCounter(), before);
}

TEST(Cursor, SetThenGetInScreenPixels) {
    TForm form({"cursor test", 0, 0, 32, 32, true}); // the video subsystem must be up
    // The first and last points lie outside the 32 x 32 form, so the coordinates cannot be
    // relative to it.
    for (const TPoint p : {TPoint{100, 120}, TPoint{0, 0}, TPoint{1279, 1023}}) {
        SetCursorPos(p.X, p.Y);
        EXPECT_EQ(GetCursorPos(), p);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN
#endif
#endif

TEST(ProcessMemory, LargeBlocksComeFromTheHeap) {
#if defined(UNDER_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator replaces the system one";
#endif
    KeepLargeBlocksInHeap();
    const auto mapped = mallinfo2().hblks; // blocks served by their own mapping
    // 24 MiB is far above glibc's default threshold of 128 KiB for giving a block its own mapping,
    // so an unchanged hblks shows that the setting took effect.
    void* block = std::malloc(24 * 1024 * 1024);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mapped);
    std::free(block);
}
