// How the program drops a figure: where the next one appears (from the program-wide generator)
// and the figure itself. The Enter key, the benchmarks and the scene tests all drop figures
// through here, so they follow the same sequence of positions and colours.
#pragma once

#include "physics/ragdoll.h"

#include <memory>

// The start-up figure's root joint.
inline constexpr TVector3 kFirstRagDollPosition{0, 60, 0};
// Drops come from this height, x and z spread within (-kSpawnSpread, kSpawnSpread).
inline constexpr float kSpawnHeight = 60.0f;
inline constexpr double kSpawnSpread = 5.0;

// The next spawn position: four draws from UniformRandom, x from the first two and z from the
// last two as spread * a - spread * b, each rounded once to single precision.
TVector3 NextSpawnPosition();

// Drops one more figure the way Enter does: the spawn position, then the figure (whose
// constructor draws its colour).
std::unique_ptr<TRagDoll> DropRagDoll(NewtonWorld* world);
