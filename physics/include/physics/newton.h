// The physics API layer: the small C-style interface through which the rest of the program
// talks to rigid-body physics. It is implemented over Bullet; nothing above this header
// includes a Bullet header.
//
// - Handles are opaque and owned by the world: NewtonDestroy frees everything created in it;
//   nothing is freed singly.
// - Matrices are TMatrix4 (16 floats, column-major, translation in 12..14), copied on the way
//   in and out; vectors are TVector3. Everything runs on the calling thread.
// - Gravity exists only through a ragdoll's force-and-torque callback, which runs once per
//   internal sub-step for every active bone body, inside NewtonUpdate.
// - A ragdoll whose bones all stay nearly still for a moment comes to rest (its bodies stop
//   being simulated and keep their matrices); it moves again when something moving hits it or
//   a force or torque is added to one of its bodies. A ragdoll that leaves the cube from -200 to
//   200 on each axis stops for good where it is.
// - A ragdoll bone is a box whose joint sits at the origin of its pose matrix and which extends
//   from there along its local +x by its x extent; NewtonBodyGetMatrix reports the box centre.
#pragma once

#include "physics/vector_math.h"

struct NewtonWorld;
struct NewtonCollision;
struct NewtonBody;
struct NewtonRagDoll;
struct NewtonRagDollBone;

// Called for each bone body of a ragdoll in every sub-step; adds force and torque to it.
using NewtonForceAndTorqueCallback = void (*)(NewtonBody* body);

// The two pointers stand for custom allocators and must be null.
NewtonWorld* NewtonCreate(void* mallocFnt, void* freeFnt);
void NewtonDestroy(NewtonWorld* world);

// Advances the world by timestep seconds in fixed internal sub-steps of kNewtonSubStep, at most
// kNewtonMaxSubSteps per call (the rest of a longer step is dropped, not carried over). Time
// short of a whole sub-step is kept for the next call. A step of 0, a negative step, NaN or
// infinity advances nothing.
void NewtonUpdate(NewtonWorld* world, float timestep);
inline constexpr float kNewtonSubStep = 1.0f / 60.0f;
inline constexpr int kNewtonMaxSubSteps = 8;

// A box of full extents dx, dy, dz centred on its body's origin; offsetMatrix must be null.
NewtonCollision* NewtonCreateBox(NewtonWorld* world, float dx, float dy, float dz,
                                 const TMatrix4* offsetMatrix);
// A static body (no mass): it never moves.
NewtonBody* NewtonCreateBody(NewtonWorld* world, NewtonCollision* collision);

void NewtonBodySetMatrix(NewtonBody* body, const TMatrix4* matrix);
void NewtonBodyGetMatrix(const NewtonBody* body, TMatrix4* matrix);
// mass first, then the principal inertia Ixx, Iyy, Izz; a static body reports mass 0.
void NewtonBodyGetMassMatrix(const NewtonBody* body, float* mass, float* Ixx, float* Iyy,
                             float* Izz);
// Force and torque for the current sub-step; meant to be called from the callback.
void NewtonBodyAddForce(NewtonBody* body, const TVector3* force);
void NewtonBodyAddTorque(NewtonBody* body, const TVector3* torque);

NewtonRagDoll* NewtonCreateRagDoll(NewtonWorld* world);
// Bones are added between Begin and End; after End they simulate.
void NewtonRagDollBegin(NewtonRagDoll* ragdoll);
void NewtonRagDollEnd(NewtonRagDoll* ragdoll);
void NewtonRagDollSetForceAndTorqueCallback(NewtonRagDoll* ragdoll,
                                            NewtonForceAndTorqueCallback callback);
// A box bone of the given full extents (size) and mass, jointed to parent (null for the root).
// matrix is the bone's pose: in the world for the root, relative to the parent's pose otherwise.
// userData must be null.
NewtonRagDollBone* NewtonRagDollAddBone(NewtonRagDoll* ragdoll, NewtonRagDollBone* parent,
                                        void* userData, float mass, const TMatrix4* matrix,
                                        const TVector3* size);
void NewtonRagDollBoneSetID(NewtonRagDollBone* bone, int id);
// Limits of the joint to the parent, counted from the pose the bone was added in, with the
// directions in the parent's pose frame: coneDir is the twist axis; the child may swing away
// from it by the larger size of the two cone angles and twist about it by the size of
// maxTwistAngle. lateralConeDir fixes the joint frame's second axis; a planar swing range about
// it is not supported, so its two angles must be 0 (std::invalid_argument otherwise). Without
// limits a joint is a free ball and socket.
void NewtonRagDollBoneSetLimits(NewtonRagDollBone* bone, const TVector3* coneDir,
                                float minConeAngle, float maxConeAngle, float maxTwistAngle,
                                const TVector3* lateralConeDir, float negativeBilateralConeAngle,
                                float positiveBilateralConeAngle);
NewtonBody* NewtonRagDollBoneGetBody(NewtonRagDollBone* bone);

// The first body, static or not, that the segment from p0 to p1 meets. Fills hitPoint (where
// the segment enters it) and hitNormal (the unit surface normal there, facing p0) when either is
// non-null. Null when the segment meets nothing; the outputs are then left as they were.
NewtonBody* NewtonWorldRayCast(NewtonWorld* world, const TVector3* p0, const TVector3* p1,
                               TVector3* hitPoint, TVector3* hitNormal);

// Holding one ragdoll bone by a point, as a hand on the mouse does. While a body is held, every
// sub-step adds to it, beside its force-and-torque callback's, a spring-damper force that pulls
// the held point toward the target, with the torque of that force about the body's centre. The
// pull grows with the held figure's mass, is capped so that its joints hold, and gives way while
// one of its bones is pressed into a box, so that no limb is dragged through; the held figure
// does not come to rest, and resting figures it touches move again. One body is held per world.
//
// Takes hold of body (a ragdoll bone's; std::invalid_argument for any other body) at point, in
// world coordinates; the body keeps it as a point of its own. The target starts at point. A
// body held before is let go.
void NewtonWorldGrabBody(NewtonWorld* world, NewtonBody* body, const TVector3* point);
// Where the held point is pulled to; ignored when nothing is held or the target is not finite.
void NewtonWorldSetGrabTarget(NewtonWorld* world, const TVector3* target);
// Lets go: the body keeps the velocity it has. Nothing happens when nothing is held.
void NewtonWorldReleaseGrab(NewtonWorld* world);
// The held body, or null (also once its figure has left the world, which ends the hold).
NewtonBody* NewtonWorldGetGrabbedBody(const NewtonWorld* world);
