// Where a bone centre's path in one sub-step first enters a box, for the box guard
// (newton_box_guard.cpp): a private piece of the physics layer, apart so that it can be tested
// on its own.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <optional>

struct TBoxEntry {
    btScalar Fraction; // of the path, 0..1, where it enters
    // Gap outside the entered face: where the motion along the face took the centre (the end
    // point's other coordinates), and where the path entered.
    btVector3 Slide;
    btVector3 Stop;
    btVector3 Outward; // the entered face's outward normal, in the world
};

// The path from -> to against the box at frame with half extents half: where it enters the box
// from outside within the path, or nothing (it misses the box, or starts inside it).
std::optional<TBoxEntry> FirstEntry(const btVector3& from, const btVector3& to,
                                    const btTransform& frame, const btVector3& half, btScalar gap);
