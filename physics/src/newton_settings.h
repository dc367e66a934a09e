// The simulation settings of the physics layer, in one place: what each means, the range in
// which it is safe, and the benchmark that judges it (bench/physics_bench for cost, joints and
// resting; bench/physics_stress for pass-through and overlapping figures). Measurements behind
// the values are in bench/results/.
#pragma once

#include "physics/newton.h"

#include <numbers>

namespace newton_settings {

// Fixed internal sub-step, seconds. Everything below is tuned for it; shorter sub-steps cost
// proportionally more (physics_bench).
inline constexpr float kSubStep = kNewtonSubStep;

// Most sub-steps one NewtonUpdate runs; the rest of a longer step is dropped, not carried over,
// so one slow frame cannot make the next ones slower. It must cover the 0.1 s that a frame
// drawn in 10 ms asks for (6 sub-steps) and bound the worst frame's physics (physics_bench:
// slowest_step_ms times this).
inline constexpr int kMaxSubSteps = kNewtonMaxSubSteps;

// Constraint solver iterations per sub-step (Bullet's default). 5-30 are safe; fewer loosen the
// joints, more cost without tightening a resting pile (physics_bench: ratio, gap, overshoot).
inline constexpr int kSolverIterations = 10;

// Error reduction of the joints' positional part (Bullet's default is 0.2), 0.2-0.9: higher
// closes a joint pulled apart by an impact within fewer sub-steps (physics_bench: gap).
inline constexpr float kJointErp = 0.8f;

// The most a body turns in one sub-step (radians, step/spin_cap.cpp): an eighth of a turn,
// 45 degrees, 47 rad/s at 60 sub-steps a second. Faster spins come from a small bone clipped by a
// box's edge, and wrench its joints past their limits (physics_bench impact:
// worst_limit_overshoot_deg 35.8 -> 18.7, worst_joint_gap 0.16 -> 0.05); half of it left the pile
// resting later (rest_s 6.4 -> 8.9).
inline constexpr float kMaxTurnPerSubStep = 0.25f * std::numbers::pi_v<float>;

// The position pass after the motion (step/position_pass.cpp): a joint of a moving figure left
// open wider than kJointSlack, or bent past a limit by more than kLimitSlack (radians), is closed
// to that by moving the bones themselves, in at most kPositionPasses passes over the figure.
// Smaller slacks hold the joints tighter through hard landings and fast drags, and move the
// bones of a pile about more often (physics_bench: worst_joint_gap, worst_limit_overshoot_deg,
// rest_s; physics_stress: passed_through; grab_bench: gap, limit).
inline constexpr float kJointSlack = 0.05f;
inline constexpr float kLimitSlack = 0.17f; // 10 degrees
inline constexpr int kPositionPasses = 8;
// After the position pass, the box guard and the pass again for the figures the guard moved, at
// most this often (physics_bench: worst_joint_gap).
inline constexpr int kGuardRounds = 2;

// Every body's contact friction; Bullet multiplies the two bodies' values, so bones slide on boxes
// and on each other at 0.49 (Bullet's default body friction 0.5 gives 0.25). Higher keeps figures
// that land on the pile from sliding off it over the walls (0.5: 23 of 100 off the floor, 0.7:
// 18, 0.9: 12-15), but leaves more figures resting where only friction holds them, which slip
// when woken all at once, their contacts new (physics_stress woken_pile, three piles: 0.5: 5,
// 0.7: 5, 0.9: 47 figures dropped). physics_bench: off_floor, rest_s; physics_stress.
inline constexpr float kBodyFriction = 0.7f;

// Friction in every joint: the largest torque it puts against the two bones turning about each
// other. It takes the last of a swing out of a hanging limb or a nodding head, which would
// otherwise go on for as long as the figure is awake and keep it and those on it awake. A
// limb's own weight turns it with 25-50 (mass 10, half lengths 0.25-0.5), so up to about 10
// friction only holds a limb within a few degrees of where it would hang; higher values stiffen
// the figures visibly. 0 turns it off (physics_bench: impact ratio, rest_s; physics_stress
// woken_pile: dropped).
inline constexpr float kJointFriction = 5.0f;
// Below this relative turn (rad/s) a joint's friction holds it in every direction: 0, only a joint
// that does not turn at all, as one just woken (higher left woken piles less balanced).
inline constexpr float kStaticFrictionTurn = 0.0f;

// The joint limits start to resist at this fraction of their range (Bullet's default is 1: only
// past the limit), so that a figure under the weight of a pile comes to rest within its limits
// rather than bent past them (physics_bench: max_limit_overshoot_deg). kLimitBias is the
// fraction of a limit's overshoot corrected per sub-step (Bullet's default).
inline constexpr float kLimitSoftness = 0.9f;
inline constexpr float kLimitBias = 0.3f;

// A figure that keeps still for kRestTime may come to rest (its bodies turn static). It keeps
// still while neither the centre nor a corner of any bone goes farther than kRestDrift from where
// it was when the figure began to keep still: on average slower than kRestLinear over the time,
// and turning by less than that drift at its corners (0.2-0.5 rad, as the bones' sizes go). The
// figures deep in a pile shiver in place, their bones at up to 1-2 units/s and 3 rad/s from one
// sub-step to the next while their centres of mass move less than 0.1 units a second; bounds on
// the bones' speeds at each sub-step kept them awake for as long as the pile above them
// (physics_bench 300: rest_s never). Lower bounds and longer times keep a pile awake longer
// (physics_bench: impact ratio, rest_s), higher ones freeze limbs that still slide
// (physics_stress woken_pile: dropped). Nothing rests in mid-air: it must touch what holds it
// up (step/resting.cpp), and a body in free flight speeds up (kRestSpeedRise below).
inline constexpr float kRestLinear = 0.5f; // units/s
inline constexpr float kRestTime = 0.3f;   // s
inline constexpr float kRestDrift = kRestLinear * kRestTime; // units
// A figure whose centre of mass speeds up by more than this while it keeps still is not settling
// but starting to slide or topple, and does not come to rest (physics_stress woken_pile: dropped;
// physics_bench: rest_s). Its velocity is smoothed first, by kRestSmoothing of the difference
// each sub-step (a memory of about four sub-steps), so that shivering is not taken for speed.
inline constexpr float kRestSpeedRise = 0.1f; // units/s
inline constexpr float kRestSmoothing = 0.25f;
// A figure rests only once the figures under or beside it are still too, unless it has been
// still for this long itself (physics_bench: rest_s).
inline constexpr float kRestTimeAlone = 2.0f; // s

// A resting figure moves again when a moving body runs into it faster than this at a contact
// (the speed along the contact normal, before the sub-step that brought them together: after
// it, the solver has already stopped the contact). About 7 units of drop; new figures land at
// about 34 units/s. Lower values let the tumbling after each landing wake the figures around it
// (physics_bench: impact ratio); higher ones let landings pass unfelt.
inline constexpr float kWakeSpeed = 12.0f; // units/s

// A resting figure moves again as soon as a figure it lies on or leans against, or one lying on
// it, moves faster than this at any point. Lower values wake a pile further for each landing
// (physics_bench: impact ratio, rest_s); it must stay low enough that nothing is left hovering or
// frozen out of balance (the resting tests: a support pushed away, a woken settled pile), and
// that the figures under one still settling carry its weight (physics_stress woken_pile: dropped).
inline constexpr float kSupportWakeSpeed = 2.0f; // units/s
// A figure counts as lying on top of another where their contact normal is within 45 degrees
// of straight up: it leans on the other without holding it up.
inline constexpr float kOnTopCosine = 0.7f;

// A body that would move farther than this in one sub-step is swept against the static bodies
// for speculative contacts (step/static_sweeps.cpp). Slower bodies sink into a box by at
// most this much before their ordinary contacts act, and the sided contacts and the box guard keep
// them on their side; it must stay under the thinnest bone (0.25). Lower values sweep many more
// bodies in a tumbling pile (physics_bench: impact ratio) and higher ones let bones sink
// visibly into the boxes.
inline constexpr float kSweepMotion = 0.15f; // units per sub-step
// How far past the first touch the box detector looks for the touching features; a small
// fraction of the thinnest bone.
inline constexpr float kSweepOverlap = 0.02f;

// Contacts between a bone and a static box (newton_sided_contacts.cpp) remember the side the bone
// is on while it overlaps the box by less than kSideTrustDepth; a deeper contact whose normal
// turns from that side by more than acos(kSideAgreement) is taken on the remembered side's
// face instead. The depth must stay well under the smallest overlap at which Bullet's box test
// can turn its normal (half the thinnest bone plus half the thinnest box: 0.375) and above the
// overlap of ordinary resting contacts (physics_stress: passed_through).
inline constexpr float kSideTrustDepth = 0.1f;
inline constexpr float kSideAgreement = 0.5f;

// The box test reports only overlapping boxes; a contact point between two bones then stays in
// their manifold until the bones are 0.02 apart, and Bullet solves every such point. Points
// between two bones that have come apart by more than this are kept but not solved: each costs
// solver rows in every iteration of a pile (physics_bench: impact ratio). 0-0.02; lower values
// let go of contacts that a pile still leans on (physics_stress woken_pile: dropped).
inline constexpr float kBoneContactProcessing = 0.01f;

// Figures that overlap each other in the air are moved apart, each as one piece, at most this
// fast (step/separation.cpp). Faster separates a crowd of new figures sooner; it adds no speed
// to them either way (physics_stress overlap cases: off_floor, fastest_sideways).
inline constexpr float kSeparationSpeed = 4.0f; // units/s

// How far outside a scene box's face the guard puts a bone centre that crossed into it
// (step/box_guard.cpp); anything small and positive.
inline constexpr float kBoxGuardGap = 0.001f;

// A ragdoll with a bone whose centre leaves this cube (centred on the origin) is lost: it stops
// where it is. Bodies that fly over the low walls would otherwise fall for ever.
inline constexpr float kWorldHalfExtent = 200.0f;

// The pull on a held figure (step/held_figure_pull.cpp), with what each setting trades (grab_bench):
// - a spring toward the target of angular frequency kGrabFrequency (rad/s) on the figure's
//   mass, damped at kGrabDampingRatio on the figure's centre of mass. Higher lifts faster and
//   sags less under the figure's weight (9.8 / kGrabFrequency^2 units), and pulls harder on the
//   joints;
// - never stiffer than kGrabStepStiffness over the held point's own effective mass and the
//   sub-step squared (under 4, or the step overshoots; lower is softer at points off a thin
//   bone's axis, which answer fastest);
// - a damper on the held point's motion against the figure's, kGrabPointDamping of what would
//   stop the point alone in one sub-step (more shakes the point at the step rate);
// - the force capped at the figure's mass times kGrabMaxAcceleration (units/s^2): above 9.8 to
//   lift at all; higher lifts and follows the cursor faster, opens the joints wider while
//   dragging and forces the limbs of a snagged figure into the boxes more often (grab_bench:
//   lift, gap, inside; the figures behind the choice are in bench/results/).
inline constexpr double kGrabFrequency = 10.0;
inline constexpr double kGrabDampingRatio = 1.0;
inline constexpr double kGrabStepStiffness = 1.5;
inline constexpr double kGrabPointDamping = 0.25;
inline constexpr double kGrabMaxAcceleration = 15.0;
// The pull gives way while a bone of the held figure is pressed into a box deeper than
// kGrabGiveDepth, down to nothing kGrabGiveRange deeper: a snagged limb is pushed out by the
// contact instead of dragged through by its joints. A bone lying on a box sinks in by up to
// about 0.03; deeper or later giving lets limbs through (grab_bench: inside).
inline constexpr double kGrabGiveDepth = 0.03;
inline constexpr double kGrabGiveRange = 0.05;

} // namespace newton_settings
