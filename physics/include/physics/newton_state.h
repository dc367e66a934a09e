// Saving and restoring where everything in a world is and how it moves, so that a viewer can go
// back to an earlier moment and go on from there, and a moment kept in a file can be played on.
// The static boxes never move and are not in it.
//
// A restore is exact and complete: a state put back into any world that holds the same figures
// (the world it was taken from, one that has run on since, or one just built) makes that world go
// on bit for bit as every other world the same state was put back into. Everything Bullet keeps
// from one sub-step to the next (its pairs and contact points, the order of its bodies and joints)
// is built afresh in a fixed order, and nothing of the world's own past is kept.
#pragma once

#include "physics/newton.h"
#include "physics/newton_diagnostics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One moment of a world's ragdolls.
struct TWorldState {
    struct TBody {
        std::array<float, 3> Position; // the box centre
        std::array<float, 9> Basis;    // the rotation matrix, row by row, exactly as simulated
        std::array<float, 3> Linear;   // velocity, units/s
        std::array<float, 3> Angular;  // rad/s
        // Its centre and a corner when its figure began to keep still.
        std::array<float, 3> StillFrom;
        std::array<float, 3> StillCornerFrom;
    };
    struct TRagDoll {
        TRagDollPhase Phase = TRagDollPhase::Moving;
        bool InFlight = false;      // falling as one piece since it was made
        float StillTime = 0;        // how long every bone has been slow
        float StillSlowest = 0;     // the slowest its centre of mass went in that time
        std::array<float, 3> StillVelocity{}; // its centre of mass's velocity, smoothed
        std::uint32_t Supports = 0; // how many entries of Supports are its own, in order
    };
    // The body held by NewtonWorldGrabBody, if any.
    struct TGrab {
        bool Held = false;
        std::uint32_t Body = 0;            // index into Bodies
        std::array<float, 3> Local{};      // the held point in the body's centre frame
        std::array<float, 3> Target{};     // where it is pulled, in the world
    };
    std::vector<TBody> Bodies;          // every ragdoll's bones, ragdoll by ragdoll, bone order
    std::vector<TRagDoll> RagDolls;     // in creation order
    std::vector<std::int32_t> Supports; // what each resting ragdoll lies on (ragdoll indices)
    TGrab Grab;
    double PendingTime = 0;             // simulated time not yet taken by a whole sub-step

    // The heap memory it holds.
    std::size_t Bytes() const;
};

// Fills state with the world's ragdolls as they are now (its storage is reused).
void NewtonWorldGetState(const NewtonWorld* world, TWorldState& state);
// Puts the world's ragdolls back as state has them: poses, velocities, phases, the time pending,
// the held body. The world must hold the same ragdolls (as many, each with as many bones) as the
// one the state was taken from, and the state's indices must lie within it;
// std::invalid_argument otherwise, and the world is left as it was.
void NewtonWorldSetState(NewtonWorld* world, const TWorldState& state);
