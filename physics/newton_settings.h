// The simulation settings of the physics layer, in one place. Values were chosen by measurement
// with the program's scene and 1, 10 and 100 figures (bench/physics_bench); see the comments.
#pragma once

namespace newton_settings {

// Fixed internal sub-step, seconds.
inline constexpr float kSubStep = 1.0f / 60.0f;

// Most sub-steps one NewtonUpdate runs; the rest of a longer step is dropped, not carried over,
// so one slow frame cannot make the next ones slower. With 100 figures dropping, a sub-step
// costs about 2 ms on average and 5 ms at worst (physics_bench, processor time on a shared
// 2-core EPYC), so 8 bounds the physics of one frame to about 40 ms while still advancing in
// full the 0.1 s that a frame drawn in 10 ms asks for (the program steps ten times the drawing
// time).
inline constexpr int kMaxSubSteps = 8;

// Constraint solver iterations per sub-step: Bullet's default. Collision detection, not the
// solver, dominates the cost of a pile; 5 iterations saved under 5 % and loosened the joints,
// 20 did not tighten them further once the pile had come to rest.
inline constexpr int kSolverIterations = 10;

// Error reduction of the joints' positional part (Bullet's default is 0.2): at 0.8 a joint
// pulled apart by an impact closes again within a few sub-steps; resting gaps stay near 0.01.
inline constexpr float kJointErp = 0.8f;

// A figure whose every bone stays under these speeds for kRestTime comes to rest (its bodies
// turn static until something hits it). kRestTime must exceed the 2 * kRestLinear / 9.8 = 0.31 s
// that a body in free flight spends under kRestLinear at the top of a hop, so that nothing
// rests in mid-air. Bone jitter inside a pile reaches 2-5 rad/s, hence the angular bound.
inline constexpr float kRestLinear = 1.5f;  // units/s
inline constexpr float kRestAngular = 5.0f; // rad/s
inline constexpr float kRestTime = 0.5f;    // s
// A resting figure moves again when a moving body meets it faster than this (a body dropped
// from about 7.3 units; new figures land at about 34 units/s). The speed is the one before the
// sub-step that brought them together: after it, the solver has already stopped the contact.
// Lower values let the tumbling after each landing wake the figures around it. With 100
// figures (physics_bench, ratio to plain Bullet, dropping / settling): 8 -> 0.59 / 0.39,
// 12 -> 0.58 / 0.31, 16 -> 0.53 / 0.30 but with the settled joints further over their limits
// (10.8 deg against 7.3 at 12). The earlier reading after the sub-step, at 5: 0.58 / 0.37.
inline constexpr float kWakeSpeed = 12.0f; // units/s
// A resting figure moves again as soon as a figure it lies on or leans against (or a moving one
// under or beside it) moves faster than this at any point.
inline constexpr float kSupportWakeSpeed = 2.0f; // units/s
// Contact points closer than this count as touching.
inline constexpr float kTouchDistance = 0.05f;
// A figure counts as lying on top of another where their contact normal is within 45 degrees
// of straight up.
inline constexpr float kOnTopCosine = 0.7f;

// A body that would move farther than this in one sub-step is swept against the static bodies
// for speculative contacts (newton_speculative.cpp).
inline constexpr float kSweepMotion = 0.05f; // units per sub-step
// How far past the first touch the box detector looks for the touching features.
inline constexpr float kSweepOverlap = 0.02f;

// A ragdoll with a bone whose centre leaves this cube (centred on the origin) is lost: it stops
// where it is. Bodies that fly over the low walls would otherwise fall for ever.
inline constexpr float kWorldHalfExtent = 200.0f;

} // namespace newton_settings
