// A figure's phase and its transitions, in one place: moving, in flight (falling as one piece, its
// joints out of the solver), resting (its bodies static), lost (out of the simulation for good);
// and the readings of a figure's motion that decide them. The stages decide when (flight_end,
// resting, escape, the held figure's pull, a restore); these do it.
#pragma once

#include <btBulletDynamicsCommon.h>

struct NewtonRagDoll;

// Flight: a new figure's joints are put aside while it falls as one piece, and brought back.
void StartFlight(NewtonRagDoll& ragdoll);
void EndFlight(NewtonRagDoll& ragdoll);
// Resting: a moving figure's bodies turn static and its joints go out.
void RestRagDoll(NewtonRagDoll& ragdoll);
// A resting (or lost) figure moves again: its bodies dynamic, its joints back, its stillness and
// supports forgotten.
void WakeRagDoll(NewtonRagDoll& ragdoll);
// Every body and joint out of the simulation for good; they keep their matrices.
void LoseRagDoll(NewtonRagDoll& ragdoll);

// A figure's mass and the velocity of its centre of mass.
struct FigureMotion {
    btScalar Mass;
    btVector3 Velocity;
};
FigureMotion MotionOf(const NewtonRagDoll& ragdoll);
// The fastest any point of the figure's bones moves, roughly: centre speed plus spin times half
// the bone's length.
btScalar FastestPoint(const NewtonRagDoll& ragdoll);
// Every bone at the same velocity, nothing turning, the same pull on every unit of its mass.
bool MovesAsOnePiece(const NewtonRagDoll& ragdoll);
// A moving figure moves faster than a resting neighbour may ignore, and does not keep still.
bool Moves(const NewtonRagDoll& ragdoll);
// How long a moving figure has kept still, after a sub-step of length seconds: every bone turning
// slowly, its centre not farther than a set drift from where it was when the figure began to keep
// still (bones that shiver in place keep still, those that slide do not), and the figure's centre
// of mass not speeding up (one that starts to slide or topple out of balance would otherwise come
// to rest at the start of its fall).
void UpdateStillness(NewtonRagDoll& ragdoll, btScalar seconds);
// It begins to keep still from now, where it stands (a new figure, one woken, one held).
void ForgetStillness(NewtonRagDoll& ragdoll);
// Moving and still long enough to rest.
bool ReadyToRest(const NewtonRagDoll& ragdoll);
