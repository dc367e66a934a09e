#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct Row {
    TVector3 Position, Size, TexScale;
};

// The scene as it is laid out: floor, bars along x, bars along z, corner blocks, walls.
const Row kExpected[] = {
    {{0, -5, 0}, {20, 1, 20}, {2, 2, 0}},         {{0, 0, 0}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}},
    {{0, 4, 0}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}},  {{0, 1, 2}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}},
    {{0, 1, -2}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}}, {{0, 6, 2}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}},
    {{0, 6, -2}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}}, {{0, 2, 4}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}},
    {{0, 2, -4}, {5, 0.5f, 0.5f}, {2, 0.25f, 1}}, {{0, 8, 0}, {0.5f, 0.5f, 5}, {0.25f, 2, 1}},
    {{0, 3, 0}, {0.5f, 0.5f, 5}, {0.25f, 2, 1}},  {{4, 2, 0}, {0.5f, 0.5f, 5}, {0.25f, 2, 1}},
    {{-4, 2, 0}, {0.5f, 0.5f, 5}, {0.25f, 2, 1}}, {{-8, -3, -8}, {2, 3, 2}, {1, 1, 1}},
    {{8, -3, -8}, {2, 3, 2}, {1, 1, 1}},          {{8, -3, 8}, {2, 3, 2}, {1, 1, 1}},
    {{-8, -3, 8}, {2, 3, 2}, {1, 1, 1}},          {{0, -4, -8}, {15, 2, 1}, {1, 1, 1}},
    {{0, -4, 8}, {15, 2, 1}, {1, 1, 1}},          {{-8, -4, 0}, {1, 2, 15}, {1, 1, 1}},
    {{8, -4, 0}, {1, 2, 15}, {1, 1, 1}},
};

void ExpectEq(const TVector3& a, const TVector3& b, std::size_t index) {
    EXPECT_EQ(a.x, b.x) << "box " << index;
    EXPECT_EQ(a.y, b.y) << "box " << index;
    EXPECT_EQ(a.z, b.z) << "box " << index;
}

TEST(StaticBoxScene, HoldsTheTwentyOneBoxesInOrder) {
    Scene scene;
    ASSERT_EQ(scene.Boxes.Boxes.size(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const TStaticBox& box = scene.Boxes.Boxes[i];
        ExpectEq(box.Size, kExpected[i].Size, i);
        ExpectEq(box.TexScale, kExpected[i].TexScale, i);
        ExpectEq(box.Color, {1, 1, 1}, i);
        EXPECT_EQ(box.Texture, &scene.FloorTexture) << i;
        TMatrix4 pose{};
        MatrixSetIdentity(pose);
        pose[12] = kExpected[i].Position.x;
        pose[13] = kExpected[i].Position.y;
        pose[14] = kExpected[i].Position.z;
        EXPECT_EQ(box.Matrix, pose) << i;
        EXPECT_EQ(BodyMatrix(box.Body), pose) << i;
        float mass = -1, ixx = -1, iyy = -1, izz = -1;
        NewtonBodyGetMassMatrix(box.Body, &mass, &ixx, &iyy, &izz);
        EXPECT_EQ(mass, 0.0f) << i;
    }
}

// The collision box has the full extents given: a figure lying on the floor rests on its top
// face at y = -4.5, not half as high or twice.
TEST(StaticBoxScene, FloorCollisionHasTheFullExtents) {
    TWorldHandle world = NewWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    AddBox(boxes, world.get(), {0, -5, 0}, {20, 1, 20}, {2, 2, 0}, &texture);
    TRagDoll figure(world.get(), {0, -3, 0});
    for (int i = 0; i < 240; ++i)
        NewtonUpdate(world.get(), kNewtonSubStep);
    float lowest = 1e9f;
    for (const auto& bone : figure.Bones) {
        const TMatrix4 m = BodyMatrix(bone->Body);
        // Lowest corner of the box: centre less the half extents along each axis's y part.
        const float reach = (std::abs(m[1]) * bone->Size.x + std::abs(m[5]) * bone->Size.y +
                             std::abs(m[9]) * bone->Size.z) /
                            2;
        lowest = std::min(lowest, m[13] - reach);
    }
    EXPECT_NEAR(lowest, -4.5f, 0.05f);
}

// A body that cannot be made leaves no box behind: every box in Boxes has its body.
TEST(StaticBoxScene, ABoxWhoseBodyCannotBeMadeIsNotAdded) {
    TWorldHandle world = NewWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    AddBox(boxes, world.get(), {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, &texture);
    for (const TVector3 size : {TVector3{0, 1, 1}, TVector3{1, 1, 0}, TVector3{1, -1, 1}}) {
        EXPECT_THROW(AddBox(boxes, world.get(), {0, 2, 0}, size, {1, 1, 1}, &texture),
                     std::invalid_argument);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
    }
    EXPECT_EQ(boxes.Boxes[0].Size.x, 1.0f);
    EXPECT_NE(boxes.Boxes[0].Body, nullptr);
}

} // namespace
