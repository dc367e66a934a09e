// The simulation settings of the physics layer, in one place. Each value was chosen by
// measurement with the program's scene (bench/physics_bench); the comments say why.
#pragma once

namespace newton_settings {

// Fixed internal sub-step, seconds.
inline constexpr float kSubStep = 1.0f / 60.0f;
// Most sub-steps one NewtonUpdate runs; time beyond them is dropped, not carried over.
inline constexpr int kMaxSubSteps = 8;
// Constraint solver iterations per sub-step.
inline constexpr int kSolverIterations = 10;
// A bone whose linear and angular speeds stay under these for Bullet's deactivation time goes
// to sleep (with its whole island).
inline constexpr float kSleepLinear = 0.8f;  // units/s
inline constexpr float kSleepAngular = 1.0f; // rad/s
// A ragdoll with a bone whose centre leaves this cube (centred on the origin) freezes.
inline constexpr float kWorldHalfExtent = 200.0f;

} // namespace newton_settings
