// What the stages of a sub-step keep, where their order shows: a resting figure hit hard moves
// again in the sub-step the hit arrives; the guard after the motion keeps bone centres out of the
// bars however hard figures are thrown at them; the position pass after it keeps joints closed
// through a hard landing.
#include "box_crossings.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr float kStep = kNewtonSubStep;

// The worst joint gap and limit overshoot (degrees) of the figures now.
struct JointStrain {
    float Gap = 0, OvershootDeg = 0;

    void Add(const TRagDoll& figure) {
        for (const TJointReading& j : NewtonRagDollReadJoints(figure.Handle)) {
            if (!j.HasJoint)
                continue;
            Gap = std::max(Gap, j.Gap);
            const float over = std::max({0.0f, j.Swing - j.SwingLimit, j.Twist - j.TwistLimit});
            OvershootDeg = std::max(OvershootDeg, over * 180 / std::numbers::pi_v<float>);
        }
    }
};

// A figure lying at rest on the open floor, beside the bars.
struct RestingOnTheFloor : Scene {
    TRagDoll& Lower = Drop(5.5f, -3.5f, 0);
    RestingOnTheFloor() {
        RunUntil([&] { return !AnyAwake(Lower); }, 5.0f);
    }
};

// A figure falls onto a resting one at about 17 units/s. The sub-step in which the falling figure
// meets it (its root's fall changes by more than 3 units/s in one sub-step) is the one after
// which the resting figure moves: the hit is read before the resting stage, not a sub-step late.
TEST(SubStep, AHitWakesARestingFigureInTheSubStepItArrives) {
    RestingOnTheFloor scene;
    ASSERT_FALSE(AnyAwake(scene.Lower));
    const TVector3 below = BodyCentre(scene.Lower.Spine1->Body);
    TRagDoll& upper = scene.Drop(below.x, below.y + 15, below.z);
    float lastY = BodyCentre(upper.Spine0->Body).y, lastDrop = 0;
    int met = -1, woke = -1;
    for (int i = 0; i < 2 * 60 && woke < 0; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        const float y = BodyCentre(upper.Spine0->Body).y, drop = lastY - y;
        if (met < 0 && i > 0 && lastDrop - drop > 3 * kStep)
            met = i;
        if (AnyAwake(scene.Lower))
            woke = i;
        lastY = y;
        lastDrop = drop;
    }
    ASSERT_GE(met, 0) << "the falling figure met nothing";
    EXPECT_EQ(woke, met);
}

// Figures thrown down onto the bars at 200 units/s: contacts alone would let some bone centres
// into a bar; the guard after the motion keeps every one out.
TEST(SubStep, FiguresThrownAtTheBarsKeepEveryBoneCentreOutOfThem) {
    Scene scene;
    for (int i = 0; i < 8; ++i) {
        TVector3 at = NextSpawnPosition();
        at.y = 12;
        scene.Drop(at.x, at.y, at.z);
    }
    scene.Run(0.2f);
    for (const auto& figure : scene.RagDolls)
        for (const auto& bone : figure->Bones) {
            const TVector3 down{0, -200 * kRagDollBoneMass / kStep, 0};
            NewtonBodyAddForce(bone->Body, &down);
        }
    TBoxCrossings crossings(scene.Boxes);
    int crossed = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        crossed += crossings.Update(scene.RagDolls);
    }
    EXPECT_EQ(crossed, 0);
}

// A figure dropped from the spawn height onto one resting on the floor: no joint of either
// opens wider than 0.10 or bends more than 20 degrees past its limit at any sub-step.
TEST(SubStep, AFigureDroppedOntoARestingOneLandsWithItsJointsClosed) {
    RestingOnTheFloor scene;
    ASSERT_FALSE(AnyAwake(scene.Lower));
    const TVector3 below = BodyCentre(scene.Lower.Spine1->Body);
    TRagDoll& upper = scene.Drop(below.x, 60, below.z);
    JointStrain worst;
    for (int i = 0; i < 6 * 60; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        worst.Add(upper);
        worst.Add(scene.Lower);
    }
    EXPECT_LT(BodyCentre(upper.Spine0->Body).y, 0.0f) << "it did not come down";
    EXPECT_LE(worst.Gap, 0.10f);
    EXPECT_LE(worst.OvershootDeg, 20.0f);
}

} // namespace
