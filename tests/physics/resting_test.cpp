// Resting figures: they come to rest, wake when hit or pushed or when what holds them up moves,
// and stay where they lie under gentle landings.
#include "physics/uniform_random.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

constexpr float kStep = kNewtonSubStep;

// A floor slab with one figure dropped just above it and stepped for up to 5 s, so that it
// lies at rest there (the tests assert that it does).
struct RestingFigureOnFloor {
    TWorldHandle world = NewWorld();
    TTextureName texture = 0;
    TBoxContainer boxes;
    std::unique_ptr<TRagDoll> lower;

    RestingFigureOnFloor() {
        AddBox(boxes, world.get(), {0, -5, 0}, {20, 1, 20}, {1, 1, 1}, &texture);
        lower = std::make_unique<TRagDoll>(world.get(), TVector3{0, -3.5f, 0});
        RunUntil(
            world.get(), [&] { return !AnyAwake(*lower); }, 5.0f);
    }
};

// A point above the figure resting on the floor from which a second figure comes to rest on top
// of it. A figure lying on its side is a narrow ridge, and whether a drop stays on it depends on
// every detail of the solver, so a few points are tried in worlds of their own.
TVector3 StackingDropPoint(float height) {
    constexpr std::pair<float, float> kOffsets[] = {
        {0.25f, -0.5f}, {0, 0},         {0.25f, -0.25f}, {0.25f, 0},    {-0.25f, 0.5f},
        {0.5f, 0.5f},   {-0.25f, 0.25f}, {0.5f, -1.0f},  {-0.25f, 1.5f}};
    for (const auto& [x, z] : kOffsets) {
        RestingFigureOnFloor rest;
        TRagDoll upper(rest.world.get(), {x, height, z});
        if (RunUntil(
                rest.world.get(), [&] { return !AnyAwake(upper); }, 10.0f) > 0 &&
            BodyCentre(upper.Spine1->Body).y > BodyCentre(rest.lower->Spine1->Body).y + 0.2f)
            return {x, height, z};
    }
    return {0, height, 0}; // the test's own check of where it landed will fail
}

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
    const bool woke = RunUntil(
                          world, [&] { return AnyAwake(lower); }, 2.0f) > 0;
    EXPECT_TRUE(woke);
    RunUntil(
        world, [&] { return !AnyAwake(lower) && !AnyAwake(upper); }, 10.0f);
    EXPECT_FALSE(AnyAwake(lower) || AnyAwake(upper)) << "still moving 10 s after the hit";
    EXPECT_NE(BodyMatrix(lower.Spine1->Body), rested); // the hit moved it
    for (const TRagDoll* figure : {&lower, &upper}) {
        for (const auto& bone : figure->Bones)
            EXPECT_GT(BodyCentre(bone->Body).y, kFloorTop) << bone->Name;
        ExpectJointsHeld(*figure, 0.05f, 5.0f);
    }
}

// A figure settling gently onto a resting one wakes it, so that it carries the other's weight (a
// resting figure's bodies are static and bear none), but leaves it where it lies: the landing
// may push a limb aside, not move the body by a bone's thickness; the two come to rest together.
TEST(Simulation, AGentleLandingLeavesTheRestingFigureWhereItLies) {
    RestingFigureOnFloor rest;
    NewtonWorld* world = rest.world.get();
    TRagDoll& lower = *rest.lower;
    ASSERT_FALSE(AnyAwake(lower)) << "did not come to rest in 5 s";
    const TVector3 pelvis = BodyCentre(lower.Spine0->Body);
    const TVector3 chest = BodyCentre(lower.Spine1->Body);

    TRagDoll upper(world, StackingDropPoint(-1.5f)); // lands on it at about 4 units/s
    ASSERT_GT(RunUntil(
                  world, [&] { return !AnyAwake(upper) && !AnyAwake(lower); }, 10.0f),
              0.0f)
        << "the two did not come to rest";
    EXPECT_LT(Distance(BodyCentre(lower.Spine0->Body), pelvis), 0.25f);
    EXPECT_LT(Distance(BodyCentre(lower.Spine1->Body), chest), 0.25f);
    EXPECT_GT(BodyCentre(upper.Spine1->Body).y, BodyCentre(lower.Spine1->Body).y + 0.2f)
        << "the upper figure did not land on the lower one";
}

// Figure B comes to rest across figure A, which rests on the floor. A is pushed sideways: B must
// not stay up in the air where A was.
TEST(Resting, FigureWhoseSupportMovesAwayFalls) {
    RestingFigureOnFloor rest;
    NewtonWorld* world = rest.world.get();
    TRagDoll& lower = *rest.lower;
    ASSERT_FALSE(AnyAwake(lower)) << "did not come to rest in 5 s";
    TRagDoll upper(world, StackingDropPoint(-2.0f));
    ASSERT_GT(RunUntil(
                  world, [&] { return !AnyAwake(upper); }, 10.0f),
              0.0f);
    ASSERT_GT(BodyCentre(upper.Spine1->Body).y, BodyCentre(lower.Spine1->Body).y + 0.2f)
        << "the upper figure did not come to rest on the lower one";

    // Every bone of the lower figure at 8 units/s along x for one sub-step.
    for (const auto& bone : lower.Bones) {
        const TVector3 push{8 * kRagDollBoneMass / kStep, 0, 0};
        NewtonBodyAddForce(bone->Body, &push);
    }
    const float fellOrMoves = RunUntil(
        world,
        [&] {
            float highest = -1e9f;
            for (const auto& bone : upper.Bones)
                highest = std::max(highest, BodyCentre(bone->Body).y);
            return AnyAwake(upper) || highest < kFloorTop + 0.6f;
        },
        3.0f);
    EXPECT_GT(fellOrMoves, 0.0f) << "the upper figure hovers where the lower one was";
}

// A pile that has come to rest was balanced: woken all at once, no bone drops far.
TEST(Resting, WokenSettledPileStaysWhereItWas) {
    Scene scene;
    ResetUniformRandom();
    scene.Drop(kFirstRagDollPosition.x, kFirstRagDollPosition.y, kFirstRagDollPosition.z);
    for (int i = 1; i < 12; ++i) {
        scene.Run(0.2f);
        scene.DropNext();
    }
    ASSERT_GT(scene.RunUntil([&] { return scene.AllResting(); }, 40.0f), 0.0f)
        << "the pile did not come to rest";
    std::vector<float> heights;
    for (const auto& figure : scene.RagDolls)
        for (const auto& bone : figure->Bones)
            heights.push_back(BodyCentre(bone->Body).y);
    const TVector3 none{0, 0, 0};
    for (const auto& figure : scene.RagDolls)
        NewtonBodyAddForce(figure->Spine0->Body, &none); // a push of nothing wakes it
    scene.Run(3.0f);
    std::size_t i = 0;
    for (const auto& figure : scene.RagDolls)
        for (const auto& bone : figure->Bones) {
            const float y = BodyCentre(bone->Body).y;
            EXPECT_LT(heights[i] - y, 0.3f) << bone->Name << " of figure " << i / 11;
            ++i;
        }
}

} // namespace
