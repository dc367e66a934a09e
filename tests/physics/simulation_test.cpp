#include "box_crossings.h"
#include "physics/newton_diagnostics.h"
#include "physics/uniform_random.h"
#include "physics_fixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

constexpr float kStep = kNewtonSubStep;

// The farthest any bone centre above the given height moved during one update of the given
// step. (Figures that go over the low walls and fall away are left out.)
float FarthestMove(Scene& scene, float step, float above = -10.0f) {
    const std::vector<TMatrix4> before = BoneMatrices(scene.RagDolls);
    NewtonUpdate(scene.World.get(), step);
    const std::vector<TMatrix4> after = BoneMatrices(scene.RagDolls);
    float farthest = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (after[i][13] > above)
            farthest = std::max(farthest, Distance({before[i][12], before[i][13], before[i][14]},
                                                   {after[i][12], after[i][13], after[i][14]}));
    return farthest;
}

TEST(Simulation, FreeFallingFigureDropsFourPointNineInOneSecond) {
    Scene scene;
    TRagDoll& figure = scene.Drop(0, 60, 0);
    std::vector<float> before;
    for (const auto& bone : figure.Bones)
        before.push_back(BodyCentre(bone->Body).y);
    scene.Run(1.0f); // still above the highest bar (8.25) after one second
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(before[i] - BodyCentre(figure.Bones[i]->Body).y, 4.9f, 0.1f)
            << figure.Bones[i]->Name;
}

// A falling figure moves as one piece; a push on one bone in mid-air turns it, and its joints
// hold the other bones to it.
TEST(Simulation, PushOnAFallingFigureIsFeltThroughItsJoints) {
    Scene scene;
    TRagDoll& figure = scene.Drop(0, 60, 0);
    scene.Run(0.5f);
    ExpectJointsHeld(figure, 1e-3f, 0.0f);
    const TVector3 push{0, 0, 60 * kRagDollBoneMass / kStep}; // 60 units/s along z in a sub-step
    NewtonBodyAddForce(figure.LLowerLeg->Body, &push);
    const TVector3 spineBefore = BodyCentre(figure.Spine0->Body);
    const TVector3 headBefore = BodyCentre(figure.Head->Body);
    scene.Run(0.5f);
    ExpectJointsHeld(figure, 0.05f, 5.0f);
    // The leg drags the rest of the figure along z, and the figure turns.
    EXPECT_GT(BodyCentre(figure.Spine0->Body).z - spineBefore.z, 0.3f);
    EXPECT_GT(std::abs((BodyCentre(figure.Head->Body).z - headBefore.z) -
                       (BodyCentre(figure.Spine0->Body).z - spineBefore.z)),
              0.1f);
}

TEST(Simulation, RagDollWithoutCallbackFeelsNoGravity) {
    TWorldHandle world = NewWorld();
    NewtonRagDoll* ragdoll = NewtonCreateRagDoll(world.get());
    NewtonRagDollBegin(ragdoll);
    TMatrix4 pose{};
    MatrixSetIdentity(pose);
    MatrixSetTranslation(pose, MakeVector4(0, 60, 0));
    const TVector3 size{1, 0.5f, 0.5f};
    NewtonRagDollBone* root = NewtonRagDollAddBone(ragdoll, nullptr, nullptr, 10, &pose, &size);
    MatrixSetIdentity(pose);
    MatrixSetTranslation(pose, MakeVector4(1, 0, 0));
    NewtonRagDollBone* child = NewtonRagDollAddBone(ragdoll, root, nullptr, 10, &pose, &size);
    NewtonRagDollEnd(ragdoll);
    const TMatrix4 rootBefore = BodyMatrix(NewtonRagDollBoneGetBody(root));
    const TMatrix4 childBefore = BodyMatrix(NewtonRagDollBoneGetBody(child));
    for (int i = 0; i < 60; ++i)
        NewtonUpdate(world.get(), kStep);
    EXPECT_EQ(BodyMatrix(NewtonRagDollBoneGetBody(root)), rootBefore);
    EXPECT_EQ(BodyMatrix(NewtonRagDollBoneGetBody(child)), childBefore);
}

TEST(Simulation, DroppedFigureComesToRestOnTheScene) {
    Scene scene;
    TRagDoll& figure = scene.Drop(0, 60, 0);
    float settled = scene.RunUntil([&] { return !AnyAwake(figure); }, 30.0f);
    if (settled < 0)
        settled = 30.0f;
    EXPECT_GT(settled, 3.0f); // it has to fall first
    EXPECT_LT(settled, 30.0f) << "still moving after 30 s";
    for (const auto& bone : figure.Bones)
        EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
    ExpectJointsHeld(figure, 0.05f, 5.0f);
}

// Figures dropped the way the program spawns them (x, z within 5 units of the centre, y = 60),
// two of them on exactly the same spot, push apart gently, land, and leave the boxes in place.
// (One may bounce over a low wall and fall away: that is no explosion.)
TEST(Simulation, OverlappingSpawnsSeparateWithoutExplosion) {
    Scene scene;
    ResetUniformRandom();
    for (int i = 0; i < 10; ++i)
        scene.DropNext();
    scene.Drop(0, 60, 0);
    scene.Drop(0, 60, 0);
    const TRagDoll& twinA = *scene.RagDolls[10];
    const TRagDoll& twinB = *scene.RagDolls[11];

    // Falling from 60 reaches about 35 units/s at the floor; an explosion far more.
    float fastest = 0;
    for (int i = 0; i < 15 * 60; ++i)
        fastest = std::max(fastest, FarthestMove(scene, kStep) / kStep);
    EXPECT_LT(fastest, 45.0f);
    EXPECT_GT(Distance(BodyCentre(twinA.Spine0->Body), BodyCentre(twinB.Spine0->Body)), 0.3f);
    for (const auto& figure : scene.RagDolls) {
        for (const auto& bone : figure->Bones) {
            const TVector3 c = BodyCentre(bone->Body);
            EXPECT_LT(c.y, 12.0f) << bone->Name; // none left hanging in the air
        }
        ExpectJointsHeld(*figure, 0.05f, 10.0f);
    }
    for (const TStaticBox& box : scene.Boxes.Boxes)
        EXPECT_EQ(BodyMatrix(box.Body), box.Matrix);
}

// Two figures made at one point fall as two whole pieces: they move apart without bending or
// opening a joint, and neither is slowed by the other.
TEST(Simulation, TwinsMadeAtOnePointFallApartWhole) {
    Scene scene;
    ResetUniformRandom();
    scene.Drop(0, 60, 0);
    scene.Drop(0, 60, 0);
    std::vector<std::vector<TVector3>> startOffsets;
    for (const auto& figure : scene.RagDolls) {
        const TVector3 root = BodyCentre(figure->Spine0->Body);
        auto& offsets = startOffsets.emplace_back();
        for (const auto& bone : figure->Bones) {
            const TVector3 c = BodyCentre(bone->Body);
            offsets.push_back({c.x - root.x, c.y - root.y, c.z - root.z});
        }
    }
    scene.Run(1.5f);
    const TVector3 a = BodyCentre(scene.RagDolls[0]->Spine0->Body);
    const TVector3 b = BodyCentre(scene.RagDolls[1]->Spine0->Body);
    EXPECT_GT(Distance(a, b), 0.5f);
    for (const auto& figure : scene.RagDolls) {
        // Each moved as one piece: every bone where it was against the figure's root.
        for (std::size_t i = 0; i < figure->Bones.size(); ++i) {
            const TVector3 now = BodyCentre(figure->Bones[i]->Body);
            const TVector3 root = BodyCentre(figure->Spine0->Body);
            const TVector3 made = startOffsets[&figure - &scene.RagDolls[0]][i];
            EXPECT_LT(Distance({now.x - root.x, now.y - root.y, now.z - root.z}, made), 1e-3f)
                << figure->Bones[i]->Name;
        }
        ExpectJointsHeld(*figure, 0.001f, 0.1f);
        // Free fall for 1.5 s covers 11.0 units; the move apart is sideways or small.
        EXPECT_NEAR(BodyCentre(figure->Spine0->Body).y, 60 - 11.0f, 0.6f);
    }
}

TEST(Simulation, SameCallsGiveBitIdenticalMatrices) {
    const float steps[] = {kStep, 0.1f, 0.033f, 2.0f, 0.0f, 0.25f, 1e-4f};
    Scene a, b;
    for (Scene* s : {&a, &b}) {
        ResetUniformRandom();
        s->Drop(0, 60, 0);
        s->Drop(1.5f, 58, -0.5f);
        s->Drop(-2, 62, 3);
    }
    for (int round = 0; round < 8; ++round) {
        for (float step : steps) {
            NewtonUpdate(a.World.get(), step);
            NewtonUpdate(b.World.get(), step);
        }
        ASSERT_TRUE(SameBits(BoneMatrices(a.RagDolls), BoneMatrices(b.RagDolls))) << "round " << round;
    }
    EXPECT_LT(BodyCentre(a.RagDolls[0]->Spine0->Body).y, 10.0f); // they did move
}

class BadStep : public ::testing::TestWithParam<float> {};

TEST_P(BadStep, AdvancesNothingAndLeavesTheWorldWorking) {
    Scene scene;
    scene.Drop(0, 60, 0);
    scene.Run(0.5f);
    const std::vector<TMatrix4> before = BoneMatrices(scene.RagDolls);
    NewtonUpdate(scene.World.get(), GetParam());
    EXPECT_TRUE(SameBits(BoneMatrices(scene.RagDolls), before));
    scene.Run(0.5f);
    for (const TMatrix4& m : BoneMatrices(scene.RagDolls))
        EXPECT_TRUE(IsFinite(m));
    EXPECT_LT(BoneMatrices(scene.RagDolls)[0][13], before[0][13]); // still falling
}

std::string StepName(const ::testing::TestParamInfo<float>& info) {
    static const char* const kNames[] = {"Zero",     "NegativeZero",  "MinusOne",        "NaN",
                                         "Infinity", "MinusInfinity", "SmallestDenormal"};
    return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Steps, BadStep,
                         ::testing::Values(0.0f, -0.0f, -1.0f,
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::denorm_min()),
                         StepName);

// A frame that took long asks for seconds at once: the update runs a bounded number of
// sub-steps and drops the rest, so a figure in free fall moves by at most that many.
TEST(Simulation, HugeStepsAreCappedAndStayFinite) {
    Scene scene;
    TRagDoll& figure = scene.Drop(0, 60, 0);
    NewtonUpdate(scene.World.get(), 2.0f);
    const float drop = 60.0f - BodyCentre(figure.Spine0->Body).y;
    EXPECT_GT(drop, 9.8f * kStep * kStep * 2);    // it advanced more than a sub-step or two
    EXPECT_LT(drop, 0.5f * 9.8f * 0.25f * 0.25f); // but not 2 s (19.6 units): under 0.25 s
    float farthest = 0;
    for (int i = 0; i < 40; ++i)
        farthest = std::max(farthest, FarthestMove(scene, 2.0f));
    EXPECT_LT(farthest, 45.0f * 0.25f); // no bone faster than a fall from 60 gives
    for (const TMatrix4& m : BoneMatrices(scene.RagDolls))
        EXPECT_TRUE(IsFinite(m));
    for (const auto& bone : figure.Bones)
        EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
}

// The sub-step cap is exact: one update of 9.5 sub-steps advances a figure exactly as eight
// single sub-steps do.
TEST(Simulation, UpdateBeyondTheCapRunsExactlyEightSubSteps) {
    Scene capped, stepped;
    for (Scene* s : {&capped, &stepped}) {
        ResetUniformRandom();
        s->Drop(0, 60, 0);
    }
    NewtonUpdate(capped.World.get(), 9.5f * kStep);
    for (int i = 0; i < 8; ++i)
        NewtonUpdate(stepped.World.get(), kStep);
    EXPECT_TRUE(SameBits(BoneMatrices(capped.RagDolls), BoneMatrices(stepped.RagDolls)));
}

// However fast a bone moves, its centre never goes through a box: a figure thrown down at the
// floor, and one falling from the spawn height with an arm across a bar.
TEST(Simulation, FigureThrownDownHardEndsAboveTheFloor) {
    Scene scene;
    TRagDoll& figure = scene.Drop(6.0f, -2.0f, -6.5f); // over open floor, beside the bars
    TBoxCrossings crossings(scene.Boxes);
    for (const auto& bone : figure.Bones) {
        const TVector3 down{0, -200 * kRagDollBoneMass / kStep, 0}; // 200 units/s in a sub-step
        NewtonBodyAddForce(bone->Body, &down);
    }
    int crossed = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        crossed += crossings.Update(scene.RagDolls);
    }
    EXPECT_EQ(crossed, 0);
    for (const auto& bone : figure.Bones)
        EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
}

// One bone of 1 x 0.25 x 0.25 lying along x with its centre at centre, no joint, no gravity:
// only contacts and pushes move it.
NewtonBody* LoneBone(NewtonWorld* world, const TVector3& centre) {
    NewtonRagDoll* ragdoll = NewtonCreateRagDoll(world);
    NewtonRagDollBegin(ragdoll);
    TMatrix4 pose{};
    MatrixSetIdentity(pose);
    MatrixSetTranslation(pose, MakeVector4(centre.x - 0.5f, centre.y, centre.z));
    const TVector3 size{1, 0.25f, 0.25f};
    NewtonBody* bone =
        NewtonRagDollBoneGetBody(NewtonRagDollAddBone(ragdoll, nullptr, nullptr, 10, &pose, &size));
    NewtonRagDollEnd(ragdoll);
    return bone;
}

// A bone flying straight down at the floor at 100 units/s, two floor thicknesses a sub-step, is
// stopped at the floor's surface by the sweep ahead of it, not caught inside the floor.
TEST(Simulation, ABoneFlyingAtTheFloorStopsOnItsSurface) {
    TWorldHandle world = NewWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    AddBox(boxes, world.get(), kFloorPosition, kFloorSize, {1, 1, 1}, &texture);
    NewtonBody* bone = LoneBone(world.get(), {0, -2, 0});
    const TVector3 down{0, -100 * kRagDollBoneMass / kStep, 0};
    NewtonBodyAddForce(bone, &down);
    float lowest = 1e9f;
    for (int i = 0; i < 30; ++i) {
        NewtonUpdate(world.get(), kStep);
        lowest = std::min(lowest, BodyCentre(bone).y);
    }
    EXPECT_GT(lowest, kFloorTop + 0.1f); // half its thickness is 0.125
}

// A bone that has sunk past the middle of a bar it came onto from above is pushed back out on
// top, where it came from, not on through the bottom, which is nearer.
TEST(Simulation, ABoneSunkPastABarsMiddleGoesBackTheWayItCame) {
    TWorldHandle world = NewWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    AddBox(boxes, world.get(), {0, 0, 0}, {5, 0.5f, 0.5f}, {1, 1, 1}, &texture);
    NewtonBody* bone = LoneBone(world.get(), {0, 0.5f, 0});
    NewtonUpdate(world.get(), kStep); // above the bar: the contact learns the side
    TMatrix4 sunk = BodyMatrix(bone);
    sunk[13] = -0.06f; // its centre just below the bar's middle, 0.435 deep from the top
    NewtonBodySetMatrix(bone, &sunk);
    for (int i = 0; i < 30; ++i)
        NewtonUpdate(world.get(), kStep);
    EXPECT_GT(BodyCentre(bone).y, 0.25f);
}

TEST(Simulation, ArmLandingAcrossABarStaysOnItsSide) {
    Scene scene;
    // The left lower arm lies along x about 1.1 units from the root: over the bar along z at
    // x = 0 (top at 8.25), which it meets at about 32 units/s.
    TRagDoll& figure = scene.Drop(1.1f, 60, -1.5f);
    TBoxCrossings crossings(scene.Boxes);
    int crossed = 0;
    bool metTheBar = false;
    for (int i = 0; i < 5 * 60; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        crossed += crossings.Update(scene.RagDolls);
        const TVector3 arm = BodyCentre(figure.LLowerArm->Body);
        metTheBar = metTheBar || (std::abs(arm.x) < 0.25f && std::abs(arm.z) < 2.5f &&
                                  arm.y > 8.0f && arm.y < 8.7f);
    }
    EXPECT_TRUE(metTheBar) << "the arm missed the bar";
    EXPECT_EQ(crossed, 0);
}

// A figure that misses the scene falls until it leaves the world, then stops where it is;
// the others go on.
TEST(Simulation, FigureLeavingTheWorldFreezes) {
    Scene scene;
    TRagDoll& lost = scene.Drop(100, 60, 0);
    TRagDoll& kept = scene.Drop(0, 60, 0);
    scene.Run(10.0f); // 260 units of fall take about 7.3 s
    const std::vector<TMatrix4> frozen = [&] {
        std::vector<TMatrix4> m;
        for (const auto& bone : lost.Bones)
            m.push_back(BodyMatrix(bone->Body));
        return m;
    }();
    float lowest = 0;
    for (const auto& bone : lost.Bones) {
        EXPECT_FALSE(NewtonBodyIsAwake(bone->Body)) << bone->Name;
        lowest = std::min(lowest, BodyCentre(bone->Body).y);
    }
    EXPECT_LT(lowest, -200.0f);
    EXPECT_GT(lowest, -202.0f); // it stopped within a sub-step's travel of the bound
    const TVector3 keptBefore = BodyCentre(kept.Head->Body);
    const TVector3 push{0, 3000, 0};
    NewtonBodyAddForce(kept.Head->Body, &push);
    scene.Run(1.0f);
    for (std::size_t i = 0; i < lost.Bones.size(); ++i)
        EXPECT_EQ(BodyMatrix(lost.Bones[i]->Body), frozen[i]) << lost.Bones[i]->Name;
    EXPECT_GT(Distance(BodyCentre(kept.Head->Body), keptBefore), 0.01f);
}

} // namespace
