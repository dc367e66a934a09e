// Going back to a saved moment: the ragdolls' poses, velocities and rest states come back, and
// the world goes on from there.
#include "physics/newton_state.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

std::vector<TVector3> Centres(const Scene& scene) {
    std::vector<TVector3> centres;
    for (const auto& figure : scene.RagDolls)
        for (const auto& bone : figure->Bones)
            centres.push_back(BodyCentre(bone->Body));
    return centres;
}

void ExpectCentresNear(const std::vector<TVector3>& got, const std::vector<TVector3>& want,
                       float tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LT(Distance(got[i], want[i]), tolerance) << "bone " << i;
}

// One figure at rest on the scene, one tumbling onto it, one that fell out of the world: every
// phase a figure can be in comes back as it was, and the moving one goes on falling.
TEST(WorldState, BringsBackPosesVelocitiesAndPhases) {
    Scene scene;
    TRagDoll& resting = scene.Drop(0, 60, 0);
    TRagDoll& lost = scene.Drop(100, 60, 0);
    ASSERT_GT(scene.RunUntil(
                  [&] {
                      return !AnyAwake(resting) &&
                             NewtonRagDollGetPhase(lost.Handle) == TRagDollPhase::Lost;
                  },
                  30.0f),
              0)
        << "the figures did not settle and leave";
    const TVector3 below = BodyCentre(resting.Spine1->Body);
    TRagDoll& falling = scene.Drop(below.x, below.y + 15, below.z);
    scene.Run(0.5f);

    TWorldState saved;
    NewtonWorldGetState(scene.World.get(), saved);
    const std::vector<TVector3> then = Centres(scene);
    EXPECT_GT(saved.Bytes(), 33 * sizeof(TWorldState::TBody));

    // The resting one is pushed and moves; the falling one lands.
    const TVector3 push{0, 5000, 0};
    NewtonBodyAddForce(resting.Spine1->Body, &push);
    scene.Run(0.1f);
    ASSERT_TRUE(AnyAwake(resting));
    scene.Run(2.0f);
    NewtonWorldSetState(scene.World.get(), saved);

    ExpectCentresNear(Centres(scene), then, 1e-5f);
    EXPECT_EQ(NewtonRagDollGetPhase(resting.Handle), TRagDollPhase::Resting);
    EXPECT_EQ(NewtonRagDollGetPhase(lost.Handle), TRagDollPhase::Lost);
    EXPECT_EQ(NewtonRagDollGetPhase(falling.Handle), TRagDollPhase::Moving);
    const float heightThen = BodyCentre(falling.Spine0->Body).y;
    scene.Run(0.25f);
    // It falls on with the speed it had (about 4.9 units/s after half a second, more since).
    EXPECT_LT(BodyCentre(falling.Spine0->Body).y, heightThen - 1.0f);
    for (const auto& bone : lost.Bones)
        EXPECT_FALSE(NewtonBodyIsAwake(bone->Body));
}

TEST(WorldState, RestoredPileStaysWhereItWas) {
    Scene scene;
    for (int i = 0; i < 6; ++i)
        scene.DropNext();
    ASSERT_GT(scene.RunUntil([&] { return scene.AllResting(); }, 30.0f), 0);
    TWorldState saved;
    NewtonWorldGetState(scene.World.get(), saved);
    const std::vector<TVector3> rested = Centres(scene);
    // Everything woken and shoved, then put back: it rests where it was, and stays there.
    const TVector3 shove{0, 20000, 0};
    for (const auto& figure : scene.RagDolls)
        NewtonBodyAddForce(figure->Spine1->Body, &shove);
    scene.Run(0.5f);
    NewtonWorldSetState(scene.World.get(), saved);
    EXPECT_TRUE(scene.AllResting());
    scene.Run(2.0f);
    ExpectCentresNear(Centres(scene), rested, 1e-5f);
}

TEST(WorldState, AStateFromAnotherWorldShapeIsRefused) {
    Scene scene;
    scene.Drop(0, 60, 0);
    TWorldState one;
    NewtonWorldGetState(scene.World.get(), one);
    scene.Drop(2, 60, 0);
    EXPECT_THROW(NewtonWorldSetState(scene.World.get(), one), std::invalid_argument);
    TWorldState two;
    NewtonWorldGetState(scene.World.get(), two);
    two.Bodies.pop_back();
    EXPECT_THROW(NewtonWorldSetState(scene.World.get(), two), std::invalid_argument);
}

} // namespace
