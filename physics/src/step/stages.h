// The stages of a sub-step that are this layer's own, each in the file of its name, each taking
// the sub-step's context. Their order, with Bullet's pieces between them, is written once, in
// SubStep (sub_step.cpp); what each reads and writes is said with it.
#pragma once

#include "sub_step.h"

// Reads the last sub-step's record; adds the pull toward its target to the held body, and wakes
// the held figure and the resting figures it touched.
void RunHeldFigurePull(TSubStep& step);
// Each moving figure's force-and-torque callback for each of its bodies (gravity).
void RunForceCallbacks(TSubStep& step);
// Speculative contacts where a fast moving body would reach a static body within the sub-step.
void RunStaticSweeps(TSubStep& step);
// Reads every contact manifold once into step.Contacts: who touches whom, hard hits on resting
// figures (from the start velocities), how deep figures are pressed into the boxes.
void RunContactPass(TSubStep& step);
// Ends the flight of every figure that touches something other than another figure in flight, or
// no longer moves as one piece (from step.Contacts).
void RunFlightEnd(TSubStep& step);
// Moves figures that overlap each other in the air apart as whole pieces, and keeps their
// contacts from throwing them apart (from step.Contacts).
void RunSeparation(TSubStep& step);
// No moving body turns more than a set angle in the sub-step: spins are capped before the bodies
// move.
void RunSpinCap(TSubStep& step);
// Puts every moving bone centre whose path since step.StartCentres entered a scene box back on
// the face it crossed; marks it in step.Guarded, and step.GuardMoved when it had to.
void RunBoxGuard(TSubStep& step);
// Closes the joints the solver left open or bent past a limit, by moving the bones themselves;
// bones in step.Guarded stay where the guard put them. With step.OnlyGuardedFigures, only the
// figures with a bone in step.Guarded.
void RunPositionPass(TSubStep& step);
// Wakes resting figures that were hit hard or whose support moved, and puts figures that have
// been still for a while to rest (from step.Contacts).
void RunResting(TSubStep& step);
// Stops for good every figure with a bone outside the world's bounds.
void RunEscape(TSubStep& step);
