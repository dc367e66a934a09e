// Where a bone centre's path in one sub-step first enters a box, for the box guard
// (box_guard.cpp): a private piece of the physics layer, apart so that it can be tested
// on its own.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <optional>
#include <span>

struct TBoxEntry {
    btScalar Fraction; // of the path, 0..1, where it enters
    // Gap outside the entered face: where the motion along the face took the centre (the end
    // point's other coordinates), and where the path entered.
    btVector3 Slide;
    btVector3 Stop;
    btVector3 Outward; // the entered face's outward normal, in the world
};

// The path from -> to against boxes (collision objects with box shapes): the first of them it
// enters from outside, where and by which face; nothing when it enters none (it misses them, or
// starts inside the one it meets). Slide and Stop lie gap outside the face.
std::optional<TBoxEntry> FirstEntry(const btVector3& from, const btVector3& to,
                                    std::span<const btCollisionObject* const> boxes, btScalar gap);
