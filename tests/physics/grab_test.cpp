// Picking with a ray and holding a figure by a point: what the right mouse button relies on.
#include "physics/newton_diagnostics.h"
#include "physics_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

constexpr float kStep = kNewtonSubStep;

TVector3 Add(const TVector3& a, const TVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// A point given in a body's centre frame, in the world now.
TVector3 WorldPoint(const NewtonBody* body, const TVector3& local) {
    const TMatrix4 m = BodyMatrix(body);
    return {m[0] * local.x + m[4] * local.y + m[8] * local.z + m[12],
            m[1] * local.x + m[5] * local.y + m[9] * local.z + m[13],
            m[2] * local.x + m[6] * local.y + m[10] * local.z + m[14]};
}

TVector3 FigureCentre(const TRagDoll& figure) {
    TVector3 sum;
    for (const auto& bone : figure.Bones)
        sum = Add(sum, BodyCentre(bone->Body));
    const float n = static_cast<float>(figure.Bones.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

const TRagDollBone* FindBone(const TRagDoll& figure, const NewtonBody* body) {
    for (const auto& bone : figure.Bones)
        if (bone->Body == body)
            return bone.get();
    return nullptr;
}

float LowestBoneBottom(const TRagDoll& figure) {
    float lowest = std::numeric_limits<float>::max();
    for (const auto& bone : figure.Bones)
        for (int c = 0; c < 8; ++c) {
            const TVector3 corner{((c & 1) ? 0.5f : -0.5f) * bone->Size.x,
                                  ((c & 2) ? 0.5f : -0.5f) * bone->Size.y,
                                  ((c & 4) ? 0.5f : -0.5f) * bone->Size.z};
            lowest = std::min(lowest, WorldPoint(bone->Body, corner).y);
        }
    return lowest;
}

// Whether p lies inside one of the boxes (none of them is turned).
bool InsideABox(const TBoxContainer& boxes, const TVector3& p) {
    for (const TStaticBox& box : boxes.Boxes) {
        const TVector3 c = BodyCentre(box.Body);
        if (std::abs(p.x - c.x) < box.Size.x / 2 && std::abs(p.y - c.y) < box.Size.y / 2 &&
            std::abs(p.z - c.z) < box.Size.z / 2)
            return true;
    }
    return false;
}

float WorstJointGap(const TRagDoll& figure) {
    float worst = 0;
    for (const TJointReading& joint : NewtonRagDollReadJoints(figure.Handle))
        worst = std::max(worst, joint.Gap);
    return worst;
}

// The scene with one figure lying still on the floor beside the bars, away from every other
// box, its bones still simulated.
struct LyingFigure : Scene {
    TRagDoll& Figure = Drop(5.5f, -3.5f, 0);
    LyingFigure() { Run(1.0f); }

    // Takes hold of bone at its point local (centre frame); returns where that is now.
    TVector3 Grab(const TRagDollBone& bone, const TVector3& local) {
        const TVector3 p = WorldPoint(bone.Body, local);
        NewtonWorldGrabBody(World.get(), bone.Body, &p);
        return p;
    }
    void Target(const TVector3& t) { NewtonWorldSetGrabTarget(World.get(), &t); }
};

// Where a figure is held: a bone by ID and a point on its box, in halves of its extents.
struct THold {
    const char* What;
    int Bone;
    TVector3 At;

    const TRagDollBone& BoneOf(const TRagDoll& figure) const {
        return *figure.Bones[static_cast<std::size_t>(Bone)];
    }
    // The point in the bone's centre frame, as LyingFigure::Grab takes it.
    TVector3 PointOn(const TRagDollBone& bone) const {
        return {At.x * bone.Size.x / 2, At.y * bone.Size.y / 2, At.z * bone.Size.z / 2};
    }
};

} // namespace

// The extreme of a bone's box corners along one world axis (0 x, 1 y, 2 z), highest or lowest.
float BoxExtreme(const TRagDollBone& bone, int axis, bool highest) {
    float extreme = highest ? -1e9f : 1e9f;
    for (int c = 0; c < 8; ++c) {
        const TVector3 corner{((c & 1) ? 0.5f : -0.5f) * bone.Size.x,
                              ((c & 2) ? 0.5f : -0.5f) * bone.Size.y,
                              ((c & 4) ? 0.5f : -0.5f) * bone.Size.z};
        const TVector3 p = WorldPoint(bone.Body, corner);
        const float v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        extreme = highest ? std::max(extreme, v) : std::min(extreme, v);
    }
    return extreme;
}

TEST(RayCast, MeetsTheFirstBodyOnTheSegmentWithItsSurfacePointAndNormal) {
    Scene scene;
    // Lying on its side level with the high bar (0, 8, 0), 3 units beside it, as built.
    const TRagDoll& figure = scene.Drop(3, 8, 0);
    const TRagDollBone& spine = *figure.Spine0; // its centre at (3, 8, 0.5)
    NewtonBody* floor = scene.Boxes.Boxes[0].Body;
    NewtonBody* highBar = scene.Boxes.Boxes[9].Body; // 0.5 x 0.5 x 5, along z
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        TVector3 from, to;
        const NewtonBody* hit; // null: nothing
        TVector3 point, normal;
    } cases[] = {
        {"down onto the figure",
         {3, 20, 0.5f},
         {3, 0, 0.5f},
         spine.Body,
         {3, BoxExtreme(spine, 1, true), 0.5f},
         {0, 1, 0}},
        {"along x onto the figure",
         {10, 8, 0.5f},
         {-10, 8, 0.5f},
         spine.Body,
         {BoxExtreme(spine, 0, true), 8, 0.5f},
         {1, 0, 0}},
        // The other way the bar comes first and hides the figure behind it.
        {"along x onto the bar",
         {-10, 8, 0.5f},
         {10, 8, 0.5f},
         highBar,
         {-0.25f, 8, 0.5f},
         {-1, 0, 0}},
        {"down beside it, onto the floor",
         {-6, 10, -6},
         {-6, -10, -6},
         floor,
         {-6, kFloorTop, -6},
         {0, 1, 0}},
        {"up into the sky", {0, 20, 0}, {0, 100, 0}, nullptr, {}, {}},
        {"ending short of the figure", {10, 8, 0.5f}, {4, 8, 0.5f}, nullptr, {}, {}},
        {"no length", {3, 8, 0.5f}, {3, 8, 0.5f}, nullptr, {}, {}},
        {"not finite", {nan, 20, 0}, {3, 0, 0.5f}, nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TVector3 point{7, 7, 7}, normal{7, 7, 7};
        const NewtonBody* hit =
            NewtonWorldRayCast(scene.World.get(), &c.from, &c.to, &point, &normal);
        EXPECT_EQ(hit, c.hit);
        if (c.hit == nullptr) {
            EXPECT_EQ(point.x, 7.0f) << "outputs untouched";
            EXPECT_EQ(normal.x, 7.0f);
        } else {
            EXPECT_LT(Distance(point, c.point), 1e-3f);
            EXPECT_LT(Distance(normal, c.normal), 1e-3f);
        }
    }
    // The outputs may be left out.
    const TVector3 from{3, 20, 0.5f}, to{3, 0, 0.5f};
    EXPECT_EQ(NewtonWorldRayCast(scene.World.get(), &from, &to, nullptr, nullptr), spine.Body);
}

// A figure at rest is still there to be picked; one that left the world is not, and the hold
// on it ends.
TEST(RayCast, MeetsAFigureAtRestAndNotOneThatLeftTheWorld) {
    Scene scene;
    TRagDoll& resting = scene.Drop(5.5f, -3.5f, 0);
    TRagDoll& lost = scene.Drop(0, 190, 0);
    const TVector3 head = BodyCentre(lost.Head->Body), high{0, 300, 0};
    NewtonWorldGrabBody(scene.World.get(), lost.Head->Body, &head);
    NewtonWorldSetGrabTarget(scene.World.get(), &high); // past the world's bound at 200
    for (int i = 0; i < 10 * 60 && (AnyAwake(resting) || AnyAwake(lost)); ++i)
        NewtonUpdate(scene.World.get(), kStep);
    ASSERT_FALSE(AnyAwake(resting)) << "did not come to rest";
    ASSERT_FALSE(AnyAwake(lost)) << "did not leave the world";
    EXPECT_EQ(NewtonWorldGetGrabbedBody(scene.World.get()), nullptr) << "still held once lost";

    for (const TRagDoll* figure : {&resting, &lost}) {
        const TVector3 at = BodyCentre(figure->Spine1->Body);
        const TVector3 from = Add(at, {0, 30, 0}), to = Add(at, {0, -30, 0});
        const NewtonBody* hit = NewtonWorldRayCast(scene.World.get(), &from, &to, nullptr, nullptr);
        if (figure == &resting)
            EXPECT_NE(FindBone(resting, hit), nullptr) << "the resting figure is met";
        else
            EXPECT_EQ(hit, nullptr) << "a lost figure is out of the simulation";
    }
}

TEST(Grab, OnlyARagdollBoneCanBeHeldAndOnlyAtAFinitePoint) {
    LyingFigure scene;
    const TVector3 p = BodyCentre(scene.Figure.Head->Body);
    const TVector3 nan{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    EXPECT_THROW(NewtonWorldGrabBody(scene.World.get(), scene.Boxes.Boxes[0].Body, &p),
                 std::invalid_argument);
    EXPECT_THROW(NewtonWorldGrabBody(scene.World.get(), nullptr, &p), std::invalid_argument);
    EXPECT_THROW(NewtonWorldGrabBody(scene.World.get(), scene.Figure.Head->Body, &nan),
                 std::invalid_argument);
    EXPECT_EQ(NewtonWorldGetGrabbedBody(scene.World.get()), nullptr);

    // Targets and releases with nothing held change nothing; a target that is not finite is
    // ignored while holding.
    NewtonWorldSetGrabTarget(scene.World.get(), &p);
    NewtonWorldReleaseGrab(scene.World.get());
    scene.Grab(*scene.Figure.Head, {});
    scene.Target(nan);
    scene.Run(0.5f);
    for (const auto& bone : scene.Figure.Bones)
        EXPECT_TRUE(IsFinite(BodyMatrix(bone->Body))) << bone->Name;
    EXPECT_LT(Distance(BodyCentre(scene.Figure.Head->Body), p), 0.3f);
}

// The pull lifts a lying figure by any of its bones: the held point moved 3 units up is within
// 0.5 of its target after one simulated second, and stays near it, joints held.
TEST(Grab, AHeldPointMovedThreeUpArrivesWithinASecond) {
    const THold cases[] = {
        {"spine centre", 0, {0, 0, 0}},    {"spine corner", 1, {1, 1, 1}},
        {"top of the head", 2, {1, 0, 0}}, {"hand", 4, {1, 0, 0}},
        {"edge of a hand", 6, {1, -1, 1}}, {"foot", 8, {1, 0, 0}},
    };
    for (const THold& c : cases) {
        SCOPED_TRACE(c.What);
        LyingFigure scene;
        const TRagDollBone& bone = c.BoneOf(scene.Figure);
        const TVector3 local = c.PointOn(bone);
        const TVector3 start = scene.Grab(bone, local);
        EXPECT_EQ(NewtonWorldGetGrabbedBody(scene.World.get()), bone.Body);
        const TVector3 target = Add(start, {0, 3, 0});
        scene.Target(target);
        float worstGap = 0;
        for (int i = 0; i < 60; ++i) {
            NewtonUpdate(scene.World.get(), kStep);
            worstGap = std::max(worstGap, WorstJointGap(scene.Figure));
        }
        EXPECT_LT(Distance(WorldPoint(bone.Body, local), target), 0.5f);
        scene.Run(2.0f);
        EXPECT_LT(Distance(WorldPoint(bone.Body, local), target), 0.3f);
        EXPECT_LT(WorstJointGap(scene.Figure), 0.05f) << "held still";
        EXPECT_LT(worstGap, 0.15f) << "while lifting";
    }
}

// Dragged fast (a circle of radius 4 twice a second, as a quick hand does), held by the hand,
// the head or the foot: no joint opens wider than 0.10 or bends more than 20 degrees past its
// limit at any sub-step.
TEST(Grab, AFastDragKeepsTheJointsClosed) {
    const THold holds[] = {{"by the hand", 4, {1, 0, 0}},
                           {"by the head", 2, {1, 0, 0}},
                           {"by the foot", 8, {1, 0, 0}}};
    for (const THold& hold : holds) {
        SCOPED_TRACE(hold.What);
        LyingFigure scene;
        const TRagDollBone& bone = hold.BoneOf(scene.Figure);
        const TVector3 start = scene.Grab(bone, hold.PointOn(bone));
        float gap = 0, overshoot = 0;
        for (int i = 1; i <= 3 * 60; ++i) {
            const float turn = 2 * 2 * std::numbers::pi_v<float> * static_cast<float>(i) * kStep;
            scene.Target(Add(start, {4 * std::sin(turn), 3, 4 * std::cos(turn) - 4}));
            NewtonUpdate(scene.World.get(), kStep);
            for (const TJointReading& j : NewtonRagDollReadJoints(scene.Figure.Handle)) {
                gap = std::max(gap, j.Gap);
                overshoot = std::max({overshoot, j.Swing - j.SwingLimit, j.Twist - j.TwistLimit});
            }
        }
        EXPECT_LE(gap, 0.10f);
        EXPECT_LE(overshoot * 180 / std::numbers::pi_v<float>, 20.0f);
    }
}

// Let go, the figure flies on with the velocity it had: the step after the release changes it
// by gravity alone.
TEST(Grab, ReleaseKeepsTheVelocity) {
    LyingFigure scene;
    scene.Grab(*scene.Figure.Spine1, {});
    scene.Target(Add(BodyCentre(scene.Figure.Spine1->Body), {0, 30, 0})); // far: pulled at the cap
    scene.Run(0.5f);
    const TVector3 a = FigureCentre(scene.Figure);
    NewtonUpdate(scene.World.get(), kStep);
    const TVector3 b = FigureCentre(scene.Figure);
    NewtonWorldReleaseGrab(scene.World.get());
    EXPECT_EQ(NewtonWorldGetGrabbedBody(scene.World.get()), nullptr);
    NewtonUpdate(scene.World.get(), kStep);
    const TVector3 c = FigureCentre(scene.Figure);

    const float before = (b.y - a.y) / kStep, after = (c.y - b.y) / kStep;
    ASSERT_GT(before, 3.0f) << "not rising fast";
    EXPECT_NEAR(after, before - 9.8f * kStep, 0.05f);
    EXPECT_NEAR((c.x - b.x) / kStep, (b.x - a.x) / kStep, 0.05f);
    EXPECT_NEAR((c.z - b.z) / kStep, (b.z - a.z) / kStep, 0.05f);
}

// Held still in mid-air the figure hangs where it is held, swinging a little as anything hung by
// one point does, and does not come to rest there; let go, it falls.
TEST(Grab, AHeldFigureNeverRestsAndFallsWhenLetGo) {
    LyingFigure scene;
    const TVector3 local{};
    scene.Grab(*scene.Figure.Head, local);
    const TVector3 target = Add(BodyCentre(scene.Figure.Head->Body), {0, 6, 0});
    scene.Target(target);
    scene.Run(4.0f); // long past the time a still figure takes to rest
    EXPECT_TRUE(AnyAwake(scene.Figure));
    EXPECT_LT(Distance(WorldPoint(scene.Figure.Head->Body, local), target), 0.5f);
    EXPECT_LT(WorstJointGap(scene.Figure), 0.05f);

    NewtonWorldReleaseGrab(scene.World.get());
    const float held = BodyCentre(scene.Figure.Head->Body).y;
    scene.Run(0.5f);
    EXPECT_LT(BodyCentre(scene.Figure.Head->Body).y, held - 0.5f);
}

// A resting figure wakes when taken hold of, and so does a resting figure the held one is
// pushed against, which then moves.
TEST(Grab, WakesTheHeldFigureAndTheRestingFiguresItTouches) {
    Scene scene;
    TRagDoll& held = scene.Drop(5.5f, -3.5f, 0);
    TRagDoll& other = scene.Drop(5.5f, -3.5f, 4.5f); // beside it, head to head
    for (int i = 0; i < 10 * 60 && (AnyAwake(held) || AnyAwake(other)); ++i)
        NewtonUpdate(scene.World.get(), kStep);
    ASSERT_FALSE(AnyAwake(held) || AnyAwake(other)) << "did not come to rest";
    const TVector3 otherAt = FigureCentre(other);

    const TVector3 p = BodyCentre(held.Spine1->Body);
    NewtonWorldGrabBody(scene.World.get(), held.Spine1->Body, &p);
    NewtonUpdate(scene.World.get(), kStep);
    EXPECT_TRUE(AnyAwake(held));
    EXPECT_FALSE(AnyAwake(other));

    // Slowly along the floor into the other one: far below any speed that wakes by a hit.
    for (int i = 0; i < 3 * 60; ++i) {
        const TVector3 t = Add(p, {0, 0, 3.0f * i / (3 * 60)});
        NewtonWorldSetGrabTarget(scene.World.get(), &t);
        NewtonUpdate(scene.World.get(), kStep);
    }
    EXPECT_TRUE(AnyAwake(other));
    EXPECT_GT(Distance(FigureCentre(other), otherAt), 0.2f) << "the held figure pushed it";
}

// However hard the pull, no bone goes into the floor: the pull is capped, the contacts hold.
TEST(Grab, PullingIntoTheFloorPushesNoBoneThrough) {
    for (const float depth : {1.0f, 20.0f}) {
        SCOPED_TRACE(depth);
        LyingFigure scene;
        scene.Grab(*scene.Figure.Spine0, {});
        scene.Target({5.5f, kFloorTop - depth, 0});
        float lowest = std::numeric_limits<float>::max();
        for (int i = 0; i < 2 * 60; ++i) {
            NewtonUpdate(scene.World.get(), kStep);
            lowest = std::min(lowest, LowestBoneBottom(scene.Figure));
        }
        EXPECT_GT(lowest, kFloorTop - 0.1f);
        EXPECT_LT(WorstJointGap(scene.Figure), 0.05f);
    }
}

// A figure dragged across the bars snags on them; its limbs are never pulled into or through a
// box however it is held, while the hand drags on.
TEST(Grab, DraggingASnaggedFigureAcrossTheBarsPullsNoLimbThrough) {
    const THold holds[] = {
        {"by the hand", 4, {1, 0, 0}},
        {"by the head", 2, {1, 0, 0}},
        {"by the foot", 8, {1, 0, 0}},
        {"by the spine", 0, {0, 0, 0}},
    };
    const struct {
        const char* what;
        TVector3 (*target)(float t);
    } paths[] = {
        {"slowly across, between the bars",
         [](float t) {
             return TVector3{6 - 3 * t, 5, 0.5f};
         }},
        {"up and down through them, to and fro",
         [](float t) {
             return TVector3{0, 2 + 5 * std::sin(2 * std::numbers::pi_v<float> * t),
                             6 * std::cos(std::numbers::pi_v<float> * t)};
         }},
    };
    for (const auto& path : paths)
        for (const auto& hold : holds) {
            SCOPED_TRACE(testing::Message() << path.what << ", " << hold.What);
            LyingFigure scene;
            const TRagDollBone& bone = hold.BoneOf(scene.Figure);
            scene.Grab(bone, hold.PointOn(bone));
            int inside = 0;
            for (int i = 1; i <= 4 * 60; ++i) {
                scene.Target(path.target(i * kStep));
                NewtonUpdate(scene.World.get(), kStep);
                for (const auto& b : scene.Figure.Bones)
                    inside += InsideABox(scene.Boxes, BodyCentre(b->Body));
            }
            EXPECT_EQ(inside, 0) << "bone centres seen inside a box, over all steps";
        }
}

// A figure held up by the head and moved half a unit sideways swings after the hand and then
// hangs still: the pull damps the whole figure's motion, not only the held point's. Three seconds
// on, its centre moves slower than 0.05 units/s (at half that damping, about twice as fast).
TEST(Grab, AFigureHeldUpAndMovedSidewaysComesToAStop) {
    LyingFigure scene;
    const TRagDollBone& head = *scene.Figure.Head;
    const TVector3 above = Add(scene.Grab(head, {0, 0, 0}), {0, 3, 0});
    scene.Target(above);
    scene.Run(8.0f);
    scene.Target(Add(above, {0.5f, 0, 0}));
    scene.Run(3.0f);
    TVector3 before = FigureCentre(scene.Figure);
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
        NewtonUpdate(scene.World.get(), kStep);
        const TVector3 now = FigureCentre(scene.Figure);
        fastest = std::max(fastest, Distance(now, before) / kStep);
        before = now;
    }
    EXPECT_LT(fastest, 0.05f);
}
