// The processor time of the calling thread: steadier than the wall clock on a shared machine, for
// the benchmarks' cost figures.
#pragma once

// Milliseconds of processor time this thread has used.
double ThreadCpuMs();
