/*
 * Keeps one seed for all callers, so an extra draw anywhere shifts the values of later ones.
 */
#include "physics/uniform_random.h"

namespace {
std::uint32_t Seed = 0;
}

double UniformRandom() {
    Seed = Seed * 134775813u + 1u; // unsigned: wraps modulo 2^32 by definition
    return static_cast<double>(Seed) / 4294967296.0;
}

void ResetUniformRandom(std::uint32_t seed) {
    Seed = seed;
}

std::uint32_t UniformRandomSeed() {
    return Seed;
}
