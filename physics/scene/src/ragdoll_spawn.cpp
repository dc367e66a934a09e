// The program's spawn sequence.
#include "physics/ragdoll_spawn.h"

#include "physics/uniform_random.h"

namespace {
// The draws are multiples of 2^-32 below 1, so both products and their difference are exact in
// double: the coordinate is rounded once.
float SpawnOffset(double a, double b) {
    return static_cast<float>(kSpawnSpread * a - kSpawnSpread * b);
}
} // namespace

TVector3 NextSpawnPosition() {
    const double r1 = UniformRandom();
    const double r2 = UniformRandom();
    const double r3 = UniformRandom();
    const double r4 = UniformRandom();
    return {SpawnOffset(r1, r2), kSpawnHeight, SpawnOffset(r3, r4)};
}

std::unique_ptr<TRagDoll> DropRagDoll(NewtonWorld* world) {
    const TVector3 position = NextSpawnPosition();
    return std::make_unique<TRagDoll>(world, position);
}
