// The static box scene: records and static bodies for the 21 boxes the ragdolls land on.
#include "physics/static_box.h"

void AddBox(TBoxContainer& container, NewtonWorld* world, const TVector3& position,
            const TVector3& size, const TVector3& texScale, const TTextureName* texture) {
    // Built whole before it is appended: a body that cannot be made leaves no box without one
    // for the drawing to meet.
    TStaticBox box;
    box.Size = size;
    box.TexScale = texScale;
    MatrixSetIdentity(box.Matrix);
    MatrixSetTranslation(box.Matrix, MakeVector4(position.x, position.y, position.z));
    NewtonCollision* collision = NewtonCreateBox(world, size.x, size.y, size.z, nullptr);
    box.Body = NewtonCreateBody(world, collision);
    NewtonBodySetMatrix(box.Body, &box.Matrix);
    box.Color = MakeVector3(1, 1, 1);
    box.Texture = texture;
    container.Boxes.push_back(box);
}

namespace {

struct TBoxRow {
    TVector3 Position, Size, TexScale;
};

constexpr TVector3 kBarX{5, 0.5f, 0.5f}, kBarXTex{2, 0.25f, 1};
constexpr TVector3 kBarZ{0.5f, 0.5f, 5}, kBarZTex{0.25f, 2, 1};
constexpr TVector3 kBlock{2, 3, 2}, kOnes{1, 1, 1};

// In creation order: floor slab, bars along x, bars along z, corner blocks, low walls.
constexpr TBoxRow kScene[] = {
    {kFloorPosition, kFloorSize, {2, 2, 0}},
    {{0, 0, 0}, kBarX, kBarXTex},
    {{0, 4, 0}, kBarX, kBarXTex},
    {{0, 1, 2}, kBarX, kBarXTex},
    {{0, 1, -2}, kBarX, kBarXTex},
    {{0, 6, 2}, kBarX, kBarXTex},
    {{0, 6, -2}, kBarX, kBarXTex},
    {{0, 2, 4}, kBarX, kBarXTex},
    {{0, 2, -4}, kBarX, kBarXTex},
    {{0, 8, 0}, kBarZ, kBarZTex},
    {{0, 3, 0}, kBarZ, kBarZTex},
    {{4, 2, 0}, kBarZ, kBarZTex},
    {{-4, 2, 0}, kBarZ, kBarZTex},
    {{-8, -3, -8}, kBlock, kOnes},
    {{8, -3, -8}, kBlock, kOnes},
    {{8, -3, 8}, kBlock, kOnes},
    {{-8, -3, 8}, kBlock, kOnes},
    {{0, -4, -8}, {15, 2, 1}, kOnes},
    {{0, -4, 8}, {15, 2, 1}, kOnes},
    {{-8, -4, 0}, {1, 2, 15}, kOnes},
    {{8, -4, 0}, {1, 2, 15}, kOnes},
};

} // namespace

void AddSceneBoxes(TBoxContainer& container, NewtonWorld* world, const TTextureName* floorTexture) {
    for (const TBoxRow& row : kScene)
        AddBox(container, world, row.Position, row.Size, row.TexScale, floorTexture);
}
