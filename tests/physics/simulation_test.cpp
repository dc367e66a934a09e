#include "physics/newton_diagnostics.h"
#include "physics/uniform_random.h"
#include "physics_fixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kFloorTop = -4.5f;

std::vector<TMatrix4> AllBoneMatrices(const Scene& scene) {
    std::vector<TMatrix4> matrices;
    for (const auto& ragdoll : scene.RagDolls)
        for (const auto& bone : ragdoll->Bones)
            matrices.push_back(BodyMatrix(bone->Body));
    return matrices;
}

bool BitIdentical(const std::vector<TMatrix4>& a, const std::vector<TMatrix4>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(TMatrix4)) == 0;
}

// The farthest any bone centre above the given height moved during one update of the given
// step. (Figures that go over the low walls and fall away are left out.)
float FarthestMove(Scene& scene, float step, float above = -10.0f) {
    const std::vector<TMatrix4> before = AllBoneMatrices(scene);
    NewtonUpdate(scene.World.get(), step);
    const std::vector<TMatrix4> after = AllBoneMatrices(scene);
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

TEST(Simulation, RagDollWithoutCallbackFeelsNoGravity) {
    WorldPtr world = MakeWorld();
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

void ExpectJointsHeld(const TRagDoll& figure, float maxGap, float slackDeg) {
    const float slack = slackDeg * std::numbers::pi_v<float> / 180;
    for (const TJointReading& j : NewtonRagDollReadJoints(figure.Handle)) {
        if (!j.HasJoint)
            continue;
        const std::string& name = figure.Bones[static_cast<std::size_t>(j.BoneID)]->Name;
        EXPECT_LT(j.Gap, maxGap) << name;
        EXPECT_LT(j.Swing, j.SwingLimit + slack) << name;
        EXPECT_LT(j.Twist, j.TwistLimit + slack) << name;
    }
}

TEST(Simulation, DroppedFigureComesToRestOnTheScene) {
    Scene scene;
    TRagDoll& figure = scene.Drop(0, 60, 0);
    float settled = -1;
    for (int i = 1; i <= 30 * 60 && settled < 0; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        if (std::none_of(figure.Bones.begin(), figure.Bones.end(),
                         [](const auto& b) { return NewtonBodyIsAwake(b->Body); }))
            settled = i * kStep;
    }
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
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(5 * UniformRandom() - 5 * UniformRandom());
        const float b = static_cast<float>(5 * UniformRandom() - 5 * UniformRandom());
        scene.Drop(a, 60, b);
    }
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
        ASSERT_TRUE(BitIdentical(AllBoneMatrices(a), AllBoneMatrices(b))) << "round " << round;
    }
    EXPECT_LT(BodyCentre(a.RagDolls[0]->Spine0->Body).y, 10.0f); // they did move
}

class BadStep : public ::testing::TestWithParam<float> {};

TEST_P(BadStep, AdvancesNothingAndLeavesTheWorldWorking) {
    Scene scene;
    scene.Drop(0, 60, 0);
    scene.Run(0.5f);
    const std::vector<TMatrix4> before = AllBoneMatrices(scene);
    NewtonUpdate(scene.World.get(), GetParam());
    EXPECT_TRUE(BitIdentical(AllBoneMatrices(scene), before));
    scene.Run(0.5f);
    for (const TMatrix4& m : AllBoneMatrices(scene))
        EXPECT_TRUE(IsFinite(m));
    EXPECT_LT(AllBoneMatrices(scene)[0][13], before[0][13]); // still falling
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
    for (const TMatrix4& m : AllBoneMatrices(scene))
        EXPECT_TRUE(IsFinite(m));
    for (const auto& bone : figure.Bones)
        EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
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

bool AnyAwake(const TRagDoll& figure) {
    return std::any_of(figure.Bones.begin(), figure.Bones.end(),
                       [](const auto& b) { return NewtonBodyIsAwake(b->Body); });
}

// A floor slab with one figure dropped just above it and stepped for up to 5 s, so that it
// lies at rest there (the tests assert that it does).
struct RestingFigureOnFloor {
    WorldPtr world = MakeWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    std::unique_ptr<TRagDoll> lower;

    RestingFigureOnFloor() {
        AddBox(boxes, world.get(), {0, -5, 0}, {20, 1, 20}, {1, 1, 1}, &texture);
        lower = std::make_unique<TRagDoll>(world.get(), TVector3{0, -3.5f, 0});
        for (int i = 0; i < 5 * 60 && AnyAwake(*lower); ++i)
            NewtonUpdate(world.get(), kStep);
    }
};

// Figures come to rest one by one; a resting figure moves again when another lands on it, and
// the two come to rest together afterwards.
TEST(Simulation, RestingFigureWakesWhenHit) {
    RestingFigureOnFloor rest;
    NewtonWorld* world = rest.world.get();
    TRagDoll& lower = *rest.lower;
    ASSERT_FALSE(AnyAwake(lower)) << "did not come to rest in 5 s";
    const TMatrix4 rested = BodyMatrix(lower.Spine1->Body);
    NewtonUpdate(world, kStep);
    EXPECT_EQ(BodyMatrix(lower.Spine1->Body), rested); // resting means not moving at all

    TRagDoll upper(world, {0, 12, 0}); // lands on it at about 17 units/s
    bool woke = false;
    for (int i = 0; i < 2 * 60 && !woke; ++i) {
        NewtonUpdate(world, kStep);
        woke = AnyAwake(lower);
    }
    EXPECT_TRUE(woke);
    for (int i = 0; i < 10 * 60 && (AnyAwake(lower) || AnyAwake(upper)); ++i)
        NewtonUpdate(world, kStep);
    EXPECT_FALSE(AnyAwake(lower) || AnyAwake(upper)) << "still moving 10 s after the hit";
    EXPECT_NE(BodyMatrix(lower.Spine1->Body), rested); // the hit moved it
    for (const TRagDoll* figure : {&lower, &upper}) {
        for (const auto& bone : figure->Bones)
            EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
        ExpectJointsHeld(*figure, 0.05f, 5.0f);
    }
}

// A figure settling gently onto a resting one leaves it where it lies: resting figures wake
// only for real hits, not for the jostling of the pile around them.
TEST(Simulation, RestingFigureIgnoresAGentleLanding) {
    RestingFigureOnFloor rest;
    NewtonWorld* world = rest.world.get();
    TRagDoll& lower = *rest.lower;
    ASSERT_FALSE(AnyAwake(lower)) << "did not come to rest in 5 s";
    const TMatrix4 rested = BodyMatrix(lower.Spine1->Body);

    TRagDoll upper(world, {0, -1.5f, 0}); // lands on it at about 4 units/s
    for (int i = 0; i < 5 * 60; ++i) {
        NewtonUpdate(world, kStep);
        ASSERT_FALSE(AnyAwake(lower)) << "woken after " << i + 1 << " steps";
    }
    EXPECT_EQ(BodyMatrix(lower.Spine1->Body), rested);
    EXPECT_FALSE(AnyAwake(upper)) << "the upper figure did not come to rest";
    EXPECT_GT(BodyCentre(upper.Spine1->Body).y, BodyCentre(lower.Spine1->Body).y + 0.2f)
        << "the upper figure did not land on the lower one";
}

TEST(PhysicsApi, MisuseIsReportedWithAnError) {
    WorldPtr world = MakeWorld();
    int notNull = 0;
    TMatrix4 m{};
    MatrixSetIdentity(m);
    const TVector3 size{1, 1, 1};
    NewtonRagDoll* unopened = NewtonCreateRagDoll(world.get());
    NewtonRagDoll* open = NewtonCreateRagDoll(world.get());
    NewtonRagDollBegin(open);
    NewtonRagDollBone* bone = NewtonRagDollAddBone(open, nullptr, nullptr, 10, &m, &size);
    const TVector3 zero{0, 0, 0}, x{1, 0, 0}, z{0, 0, 1};
    EXPECT_THROW(NewtonCreate(&notNull, nullptr), std::invalid_argument);
    EXPECT_THROW(NewtonCreateBox(world.get(), 1, 1, 1, &m), std::invalid_argument);
    EXPECT_THROW(NewtonCreateBox(world.get(), 1, 0, 1, nullptr), std::invalid_argument);
    EXPECT_THROW(NewtonRagDollAddBone(unopened, nullptr, nullptr, 10, &m, &size), std::logic_error);
    EXPECT_THROW(NewtonRagDollEnd(unopened), std::logic_error);
    EXPECT_THROW(NewtonRagDollAddBone(open, nullptr, &notNull, 10, &m, &size),
                 std::invalid_argument);
    EXPECT_THROW(NewtonRagDollAddBone(open, bone, nullptr, 0, &m, &size), std::invalid_argument);
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &zero, -1, 1, 1, &z, 0, 0),
                 std::invalid_argument);
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &x, -1, 1, 1, &z, -0.5f, 0.5f),
                 std::invalid_argument);
    EXPECT_THROW(NewtonRagDollBoneSetLimits(bone, &x, std::numeric_limits<float>::quiet_NaN(), 1, 1,
                                            &z, 0, 0),
                 std::invalid_argument);
    NewtonRagDollEnd(open);
    EXPECT_THROW(NewtonRagDollBegin(open), std::logic_error);
}

} // namespace
