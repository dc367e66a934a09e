// Going back to a saved moment: the ragdolls' poses, velocities and rest states come back, and
// the world goes on from there.
#include "physics/newton_state.h"
#include "physics_fixture.h"

#include "physics/uniform_random.h"

#include <algorithm>
#include <cstring>
#include <string>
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

// The same figures as every other Figures scene: six of the program's drops, one far off the
// floor (it falls out of the world) and one made last.
struct Figures : Scene {
    Figures() {
        ResetUniformRandom();
        for (int i = 0; i < 6; ++i)
            DropNext();
        Drop(100, -100, 0);
    }
    void Frames(float frame, float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frame)); i < n; ++i)
            NewtonUpdate(World.get(), frame);
    }
};

// A moment with every phase in it (figures resting, moving, lost, one in flight) and time pending,
// put back into the world it came from after that world ran on, and into a world that never ran:
// both go on bit for bit alike, frame after frame, and the bones stand exactly where they stood.
TEST(WorldState, AMomentRestoredIntoTwoWorldsRunsOnBitIdentically) {
    Figures first;
    first.Frames(0.025f, 6.0f);
    TRagDoll& last = first.Drop(0, 60, 0);
    // A figure of the pile held by its head and lifted.
    const NewtonBody* head = first.RagDolls[2]->Head->Body;
    const TVector3 at = BodyCentre(head), above{at.x, at.y + 3, at.z};
    NewtonWorldGrabBody(first.World.get(), first.RagDolls[2]->Head->Body, &at);
    NewtonWorldSetGrabTarget(first.World.get(), &above);
    first.Frames(0.025f, 0.125f);
    TWorldState moment;
    NewtonWorldGetState(first.World.get(), moment);
    const std::vector<TMatrix4> then = BoneMatrices(first.RagDolls);
    ASSERT_TRUE(moment.RagDolls.back().InFlight) << "the last figure is not in flight";
    ASSERT_GT(moment.PendingTime, 0.0);
    ASSERT_TRUE(moment.Grab.Held);
    std::string phases;
    for (const auto& r : moment.RagDolls)
        phases += r.Phase == TRagDollPhase::Moving && r.InFlight ? 'f'
                                                                 : "mrl"[static_cast<int>(r.Phase)];
    // Moving, resting, lost, in flight: every one there.
    for (const char phase : std::string("mrlf"))
        ASSERT_NE(phases.find(phase), std::string::npos) << phase << " missing in " << phases;

    first.Frames(0.03f, 1.71f); // on, elsewhere: new contacts, figures woken and resting
    NewtonWorldReleaseGrab(first.World.get());
    Figures second;
    second.Drop(0, 60, 0);
    for (Figures* scene : {&first, &second}) {
        NewtonWorldSetState(scene->World.get(), moment);
        EXPECT_TRUE(SameBits(BoneMatrices(scene->RagDolls), then));
        TWorldState again;
        NewtonWorldGetState(scene->World.get(), again);
        ASSERT_EQ(again.Bodies.size(), moment.Bodies.size());
        EXPECT_EQ(std::memcmp(again.Bodies.data(), moment.Bodies.data(),
                              moment.Bodies.size() * sizeof(TWorldState::TBody)),
                  0)
            << "a pose or velocity did not come back exactly";
        for (std::size_t r = 0; r < moment.RagDolls.size(); ++r) {
            const TWorldState::TRagDoll &got = again.RagDolls[r], &want = moment.RagDolls[r];
            EXPECT_EQ(got.Phase, want.Phase) << "figure " << r;
            EXPECT_EQ(got.InFlight, want.InFlight) << "figure " << r;
            EXPECT_EQ(got.StillTime, want.StillTime) << "figure " << r;
            EXPECT_EQ(got.StillSlowest, want.StillSlowest) << "figure " << r;
            EXPECT_EQ(got.Supports, want.Supports) << "figure " << r;
        }
        EXPECT_EQ(again.Supports, moment.Supports);
        EXPECT_EQ(again.PendingTime, moment.PendingTime);
        EXPECT_TRUE(again.Grab.Held);
        EXPECT_EQ(again.Grab.Body, moment.Grab.Body);
        EXPECT_EQ(again.Grab.Local, moment.Grab.Local);
        EXPECT_EQ(again.Grab.Target, moment.Grab.Target);
    }
    const float startHeight = BodyCentre(last.Spine0->Body).y;
    for (int frame = 0; frame < 40; ++frame) {
        first.Frames(0.025f, 0.025f);
        second.Frames(0.025f, 0.025f);
        ASSERT_TRUE(SameBits(BoneMatrices(first.RagDolls), BoneMatrices(second.RagDolls))) << "frame " << frame;
    }
    EXPECT_LT(BodyCentre(last.Spine0->Body).y, startHeight - 2) << "nothing moved";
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
