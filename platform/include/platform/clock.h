// The program's clocks: the millisecond tick count (unsigned 32-bit, wraps every 2^32 ms) and
// the high-resolution counter with its frequency. A replaceable source lets tests drive time.
#pragma once

#include <cstdint>

class TClockSource {
public:
    virtual ~TClockSource() = default;
    virtual std::uint32_t TickCount() = 0;
    virtual std::int64_t PerformanceCounter() = 0;
    virtual std::int64_t PerformanceFrequency() = 0;
};

std::uint32_t GetTickCount();
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency(); // counts per second

// Installs source (not owned; null restores the system clocks) and returns the previous one.
TClockSource* SetClockSource(TClockSource* source);
