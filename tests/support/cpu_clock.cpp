/*
 * Adds the thread clock's seconds and nanoseconds up as milliseconds: 2 s and 500,000 ns give
 * 2000.5.
 */
#include "cpu_clock.h"

#include <ctime>

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
