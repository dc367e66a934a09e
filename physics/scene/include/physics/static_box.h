// The static box scene: 21 axis-aligned static bodies (floor slab, bars, corner blocks, walls)
// that the ragdolls land on, kept as records the scene pass draws every frame.
#pragma once

#include "physics/newton.h"
#include "physics/vector_math.h"
#include "platform/texture_name.h"

#include <vector>

// The floor slab, the scene's first box: where the pile lies.
inline constexpr TVector3 kFloorPosition{0, -5, 0};
inline constexpr TVector3 kFloorSize{20, 1, 20};
inline constexpr float kFloorTop = kFloorPosition.y + kFloorSize.y / 2;
inline constexpr float kFloorHalfWidth = kFloorSize.x / 2; // in x and z alike

struct TStaticBox {
    NewtonBody* Body = nullptr;
    TVector3 Size;     // full extents
    TVector3 TexScale; // texture-coordinate factors for s, t, r
    TMatrix4 Matrix{}; // the pose; every draw rewrites it from the body
    TVector3 Color;
    const TTextureName* Texture = nullptr; // the variable holding the floor texture's name
};

struct TBoxContainer {
    std::vector<TStaticBox> Boxes;
};

// Creates a static body in world and appends its box. texture is the address of the
// texture-name variable the box is drawn with (read at draw time). When the body cannot be
// made (an extent that is not positive raises std::invalid_argument), Boxes is unchanged.
void AddBox(TBoxContainer& container, NewtonWorld* world, const TVector3& position,
            const TVector3& size, const TVector3& texScale, const TTextureName* texture);

// Adds the scene's 21 boxes, in table order.
void AddSceneBoxes(TBoxContainer& container, NewtonWorld* world, const TTextureName* floorTexture);

// Draws the box at its body's current matrix, which it first copies into box.Matrix.
// Defined in render/.
void DrawStaticBox(TStaticBox& box);
