// The one program-wide pseudo-random generator: a 32-bit linear congruential sequence that
// starts at seed 0 on every run, so every run spawns the same positions and colours.
#pragma once

#include <cstdint>

// Next value in [0, 1): seed := seed * 134775813 + 1 (mod 2^32), returns seed / 2^32.
// The quotient is exact in double; callers round to single precision where they store it.
double UniformRandom();

// Starts the sequence afresh; for tests that need the run's sequence from its beginning.
void ResetUniformRandom(std::uint32_t seed = 0);

// Where the sequence stands: ResetUniformRandom(UniformRandomSeed()) later goes on from here.
std::uint32_t UniformRandomSeed();
