/*
 * Answers the program's tick and performance-counter queries through one replaceable source. The
 * free functions forward to whatever current points at, which starts as the SDL-backed clock, so
 * SetClockSource redirects them all together.
 */
#include "platform/clock.h"

#include <SDL.h>
#include <limits>
#include <utility>

namespace {

class SystemClock final : public TClockSource {
public:
    std::uint32_t TickCount() override { return SDL_GetTicks(); }
    // SDL's counter is unsigned 64-bit; a signed reading keeps its meaning for 2^63 counts.
    std::int64_t PerformanceCounter() override {
        // Clearing the top bit keeps the cast from going negative: a count of 2^63 + 5 reads as 5.
        return static_cast<std::int64_t>(SDL_GetPerformanceCounter() &
                                         std::numeric_limits<std::int64_t>::max());
    }
    std::int64_t PerformanceFrequency() override {
        return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    }
};

SystemClock systemClock;
TClockSource* current = &systemClock;

} // namespace

std::uint32_t GetTickCount() {
    return current->TickCount();
}
std::int64_t QueryPerformanceCounter() {
    return current->PerformanceCounter();
}
std::int64_t QueryPerformanceFrequency() {
    return current->PerformanceFrequency();
}

TClockSource* SetClockSource(TClockSource* source) {
    // Null stands for the built-in clock both ways, so the returned value can be passed back to
    // restore the earlier source.
    TClockSource* previous = current == &systemClock ? nullptr : current;
    current = source ? source : &systemClock;
    return previous;
}
