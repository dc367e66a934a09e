// The scene the program starts with, built by one function for the program, its tests and its
// benchmarks alike, and a world that owns what is made in it.
#pragma once

#include "physics/newton.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "platform/texture_name.h"

#include <memory>
#include <vector>

using TRagDolls = std::vector<std::unique_ptr<TRagDoll>>;

// Builds the start-up scene in world, a new and empty one: the program-wide generator from the
// start of its sequence, the first figure at kFirstRagDollPosition, then the 21 boxes, drawn with
// the texture named in *floorTexture. In that order: the figures and the boxes the physics
// makes, and so everything that follows, depend on it.
void BuildStartScene(NewtonWorld* world, TRagDolls& ragDolls, TBoxContainer& boxes,
                     const TTextureName* floorTexture);

// A world handle that destroys the world (and every body in it) when it goes.
struct TWorldDestroy {
    void operator()(NewtonWorld* world) const { NewtonDestroy(world); }
};
using TWorldHandle = std::unique_ptr<NewtonWorld, TWorldDestroy>;
TWorldHandle NewWorld();

// A world with the figures and boxes made in it, which go with it: the figures first, then the
// world. Empty, or holding the start-up scene.
struct TScene {
    enum TContents { Empty, StartUp };
    explicit TScene(TContents contents = Empty);
    TScene(const TScene&) = delete;
    TScene& operator=(const TScene&) = delete;

    TWorldHandle World = NewWorld();
    TTextureName FloorTexture = 0; // the boxes hold its address
    TBoxContainer Boxes;
    TRagDolls RagDolls;
};
