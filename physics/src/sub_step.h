// One sub-step of the world: the context that NewtonUpdate makes for it and hands to every stage,
// and SubStep, which runs the stages in their one order (sub_step.cpp holds that order, and times
// every stage into the world's profile).
//
// What a stage reads and writes is in this context or in the handles' lasting state (a body's
// pose and velocity, a figure's phase): nothing a stage leaves for a later one lives in a field of
// a body or a figure.
#pragma once

#include "contact_record.h"

#include <btBulletDynamicsCommon.h>
#include <cstddef>
#include <vector>

struct NewtonWorld;

// A moving body's velocities as the sub-step began, before its forces: the speed at which it
// runs into something, which the solver has taken away by the time the contacts are read.
struct TStartVelocity {
    btVector3 Linear{0, 0, 0};
    btVector3 Angular{0, 0, 0};
};

// The storage a sub-step's context refers to, kept by the world from one sub-step to the next so
// that nothing is allocated anew each time. Only the contact record of the last sub-step carries
// a value over: the held figure's pull reads what it touched.
struct TSubStepBuffers {
    std::vector<btCollisionObject*> MovingBodies;
    std::vector<btVector3> StartCentres;
    std::vector<TStartVelocity> StartVelocities;
    std::vector<char> Guarded;
    ContactRecord Records[2];
    int Latest = 0; // which record the last sub-step wrote
};

struct TSubStep {
    // Begins a sub-step of length seconds: the record the last sub-step wrote becomes the last
    // one, the other is this one's.
    TSubStep(NewtonWorld& world, btScalar length, TSubStepBuffers& buffers);

    NewtonWorld& World;
    const btScalar Length; // seconds

    // The moving bodies once the held figure's pull has woken what it touches (TakeStart): the
    // bodies the solver is handed, in Bullet's order, and their centres then. The box guard clips
    // each centre's path from there, whatever moved it in between.
    std::vector<btCollisionObject*>& MovingBodies;
    std::vector<btVector3>& StartCentres;
    // Per body, by NewtonBody::index: the start velocities (moving bodies only), and whether the
    // box guard put its centre back in this sub-step.
    std::vector<TStartVelocity>& StartVelocities;
    std::vector<char>& Guarded;

    ContactRecord& Contacts;           // this sub-step's, written by the contact pass
    const ContactRecord& LastContacts; // the last sub-step's

    // The box guard's latest round put a bone back; the position pass then runs again for the
    // figures with a bone it put back.
    bool GuardMoved = false;
    bool OnlyGuardedFigures = false; // the position pass's scope

    // The moving bodies and where they start, taken once the held figure's pull has run.
    void TakeStart();
    // The moving body at i of MovingBodies.
    btRigidBody& Moving(std::size_t i) const { return *btRigidBody::upcast(MovingBodies[i]); }
};

// Runs one sub-step, every stage in order, each timed into the world's profile.
void SubStep(TSubStep& step);
