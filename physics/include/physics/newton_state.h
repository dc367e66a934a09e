// Saving and restoring where everything in a world is and how it moves, so that a viewer can go
// back to an earlier moment and go on from there. The static boxes never move and are not in it.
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
        std::array<float, 4> Rotation; // unit quaternion x, y, z, w
        std::array<float, 3> Linear;   // velocity, units/s
        std::array<float, 3> Angular;  // rad/s
    };
    struct TRagDoll {
        TRagDollPhase Phase = TRagDollPhase::Moving;
        bool InFlight = false;      // falling as one piece since it was made
        float StillTime = 0;        // how long every bone has been slow
        float StillSlowest = 0;     // the slowest its centre of mass went in that time
        std::uint32_t Supports = 0; // how many entries of Supports are its own, in order
    };
    std::vector<TBody> Bodies;          // every ragdoll's bones, ragdoll by ragdoll, bone order
    std::vector<TRagDoll> RagDolls;     // in creation order
    std::vector<std::int32_t> Supports; // what each resting ragdoll lies on (ragdoll indices)
    double PendingTime = 0;             // simulated time not yet taken by a whole sub-step

    // The heap memory it holds.
    std::size_t Bytes() const;
};

// Fills state with the world's ragdolls as they are now (its storage is reused).
void NewtonWorldGetState(const NewtonWorld* world, TWorldState& state);
// Puts the world's ragdolls back as state has them: poses, velocities, which rest and which have
// left the world. The world must hold the same ragdolls (as many, each with as many bones) as
// the one the state was taken from; std::invalid_argument otherwise. What the world remembered of
// its contacts is forgotten, and a held body is let go.
void NewtonWorldSetState(NewtonWorld* world, const TWorldState& state);
