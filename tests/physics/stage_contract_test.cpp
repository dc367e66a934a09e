// What each stage of the sub-step promises the stages after it, tried on small worlds where the
// outcome is known: what the contact record says, which hits wake a resting figure, when a figure
// comes to rest, how far the spin cap lets a body turn, where the box guard puts a bone back, and
// that the separation sees the contacts of the very sub-step it runs in.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "physics/newton_state.h"
#include "physics/start_scene.h"
#include "step/stages.h"
#include "sub_step_checks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kStep = kNewtonSubStep;
const TVector3 kSlab{1, 0.5f, 1}; // one bone's box: 1 wide, half as high, 1 deep

// A figure of one bone, a box of size with its centre at centre, turned by angle (radians) about
// the world's z axis; with no force-and-torque callback it feels no gravity.
NewtonRagDoll* OneBone(NewtonWorld* world, const btVector3& centre, float angle = 0,
                       const TVector3& size = kSlab) {
    NewtonRagDoll* ragdoll = NewtonCreateRagDoll(world);
    NewtonRagDollBegin(ragdoll);
    const btTransform placed(btQuaternion(btVector3(0, 0, 1), angle), centre);
    // The pose is the bone's joint end: half its length back along its own x axis.
    const TMatrix4 pose = ToMatrix(placed * btTransform(btMatrix3x3::getIdentity(),
                                                        btVector3(-size.x / 2, 0, 0)));
    NewtonRagDollAddBone(ragdoll, nullptr, nullptr, kRagDollBoneMass, &pose, &size);
    NewtonRagDollEnd(ragdoll);
    return ragdoll;
}

btRigidBody& Body(const NewtonRagDoll* ragdoll) {
    return *ragdoll->bones.front()->body->rigid;
}

// What the last sub-step's contact pass recorded.
const ContactRecord& LastRecord(const NewtonWorld* world) {
    return world->steps.Records[world->steps.Latest];
}

// A world with the floor slab only.
struct FloorWorld : TScene {
    FloorWorld() { AddBox(Boxes, World.get(), kFloorPosition, kFloorSize, {1, 1, 1}, &FloorTexture); }
};

// Two slabs where one lies on the other, the lower one resting: the upper one touches something
// that does not move this sub-step, and the lower one (static, touching nothing that moves it)
// does not count as touching a resting figure. Bullet names the figure whose bodies joined the
// broadphase first as a contact's first body, and a figure's bodies join it again when it comes
// to rest: making the upper one before or after the lower one rests gives both orders.
TEST(ContactPass, AFigureLyingOnARestingOneTouchesSomethingStaticInEitherOrder) {
    std::vector<bool> upperNamedFirst;
    for (const bool upperMadeFirst : {true, false}) {
        SCOPED_TRACE(upperMadeFirst ? "upper made first" : "upper made after the lower rests");
        TScene scene;
        NewtonWorld* world = scene.World.get();
        NewtonRagDoll* upper = upperMadeFirst ? OneBone(world, {0, 0.49f, 0}) : nullptr;
        NewtonRagDoll* lower = OneBone(world, {0, 0, 0});
        RestRagDoll(*lower);
        if (upper == nullptr)
            upper = OneBone(world, {0, 0.49f, 0});
        NewtonUpdate(world, kStep);
        const ContactRecord& record = LastRecord(world);
        ASSERT_EQ(record.FigureTouches.size(), 1u);
        upperNamedFirst.push_back(record.FigureTouches.front().First == upper);
        EXPECT_TRUE(record.Figures[upper->index].TouchesResting);
        EXPECT_TRUE(record.Figures[upper->index].TouchesStatic());
        EXPECT_FALSE(record.Figures[lower->index].TouchesResting);
    }
    EXPECT_NE(upperNamedFirst[0], upperNamedFirst[1]) << "only one order was tried";
}

// How deep a bone is pressed into a scene box, from the contact points' distances: a slab sunk
// 0.06 into the floor records about 0.06; one that hovers 0.01 above it records nothing.
TEST(ContactPass, RecordsHowDeepABoneIsPressedIntoABox) {
    struct Case {
        const char* Name;
        float Sunk; // below the floor's top
        float Depth;
    };
    for (const Case& c : {Case{"sunk 0.06", 0.06f, 0.06f}, Case{"0.01 above", -0.01f, 0.0f}}) {
        SCOPED_TRACE(c.Name);
        FloorWorld scene;
        NewtonWorld* world = scene.World.get();
        NewtonRagDoll* slab = OneBone(world, {0, kFloorTop + kSlab.y / 2 - c.Sunk, 0});
        NewtonUpdate(world, kStep);
        const ContactRecord::FigureContacts& contacts = LastRecord(world).Figures[slab->index];
        EXPECT_EQ(contacts.TouchesBox, c.Depth > 0);
        EXPECT_NEAR(contacts.DeepestIntoBox, c.Depth, 0.005f);
    }
}

// Two slabs leaning at 60 degrees, one lying on the other face to face: Bullet gives several
// contact points with the same normal; the record keeps their mean, whose height is cos 60.
TEST(ContactPass, FiguresLeaningAt60DegreesRecordTheMeanNormal) {
    TScene scene;
    NewtonWorld* world = scene.World.get();
    const float lean = std::numbers::pi_v<float> / 3;
    const btVector3 up(-std::sin(lean), std::cos(lean), 0); // the slabs' own y axis
    NewtonRagDoll* lower = OneBone(world, {0, 0, 0}, lean);
    NewtonRagDoll* upper = OneBone(world, up * (kSlab.y - 0.01f), lean);
    NewtonUpdate(world, kStep);
    const ContactRecord& record = LastRecord(world);
    ASSERT_EQ(record.FigureTouches.size(), 1u);
    const ContactRecord::FigureTouch& touch = record.FigureTouches.front();
    // The normal points from Second towards First: up, seen from the upper slab.
    const float upperUp = touch.First == upper ? touch.Up : -touch.Up;
    EXPECT_NEAR(upperUp, 0.5f, 0.02f);
    EXPECT_TRUE(touch.First == lower || touch.Second == lower);
}

// A slab resting in the air and one beside it that moves at 20 units/s, into it or away from it,
// made before or after the first came to rest (so named first or second): only the hit into it
// wakes it. The speed is the mover's as the sub-step began, before the solver stops it.
TEST(ContactPass, AHardHitWakesARestingFigureAndOneMovingAwayDoesNot) {
    struct Case {
        const char* Name;
        float Speed; // along x: negative towards the resting slab
        bool Wakes;
    };
    for (const Case& c : {Case{"into it", -20, true}, Case{"away from it", 20, false}})
        for (const bool moverMadeFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (moverMadeFirst ? ", mover made first" : ""));
            TScene scene;
            NewtonWorld* world = scene.World.get();
            const btVector3 beside(kSlab.x - 0.01f, 0, 0);
            NewtonRagDoll* mover = moverMadeFirst ? OneBone(world, beside) : nullptr;
            NewtonRagDoll* resting = OneBone(world, {0, 0, 0});
            RestRagDoll(*resting);
            if (mover == nullptr)
                mover = OneBone(world, beside);
            Body(mover).setLinearVelocity(btVector3(c.Speed, 0, 0));
            NewtonUpdate(world, kStep);
            EXPECT_EQ(resting->state, c.Wakes ? RagDollState::Moving : RagDollState::Resting);
        }
}

// A slab lying on the floor (no gravity: nothing presses it down, nothing holds it back) that
// slides at a speed the test sets before every sub-step: slow enough, it comes to rest within a
// second; at 1 unit/s it does not; and speeding up, however slowly it still goes, it does not
// settle. A slab that touches nothing does not rest at all, however still it keeps.
TEST(Resting, AFigureRestsOnlyWhileItKeepsStillOnSomethingAndDoesNotSpeedUp) {
    struct Case {
        const char* Name;
        float From, To; // units/s over the second
        bool OnTheFloor;
        bool Rests;
    };
    const Case cases[] = {{"steady 0.3", 0.3f, 0.3f, true, true},
                          {"steady 0.45", 0.45f, 0.45f, true, true},
                          {"steady 1.0", 1.0f, 1.0f, true, false},
                          {"rising from 0.05 to 0.45", 0.05f, 0.45f, true, false},
                          {"still in the air", 0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FloorWorld scene;
        const float y = c.OnTheFloor ? kFloorTop + kSlab.y / 2 - 0.01f : 10.0f;
        NewtonRagDoll* slab = OneBone(scene.World.get(), {0, y, 0});
        for (int i = 0; i < 60 && slab->state == RagDollState::Moving; ++i) {
            const float speed = c.From + (c.To - c.From) * float(i) / 60;
            Body(slab).setLinearVelocity(btVector3(speed, 0, 0));
            NewtonUpdate(scene.World.get(), kStep);
        }
        EXPECT_EQ(slab->state, c.Rests ? RagDollState::Resting : RagDollState::Moving);
    }
}

// The resting stage given the contacts it reads: a still figure beside one that still moves does
// not rest before that one is still too (it would pin it, or be left hanging on it); then both do.
TEST(Resting, AStillFigureBesideAMovingOneWaitsForIt) {
    FloorWorld scene;
    NewtonWorld* world = scene.World.get();
    TRagDoll still(world, {-1, -3.5f, 0});
    TRagDoll moving(world, {1, -3.5f, 0});
    still.Handle->stillTime = newton_settings::kRestTime;
    const auto rest = [&] {
        TSubStep step(*world, kStep, world->steps);
        step.Contacts.FigureTouches = {{still.Handle, moving.Handle, 0.0f, nullptr}};
        step.Contacts.Figures.assign(2, {});
        for (auto& figure : step.Contacts.Figures)
            figure.TouchesBox = true; // both lie on the floor
        RunResting(step);
    };
    rest();
    EXPECT_EQ(still.Handle->state, RagDollState::Moving);
    EXPECT_EQ(moving.Handle->state, RagDollState::Moving);
    moving.Handle->stillTime = newton_settings::kRestTime;
    rest();
    EXPECT_EQ(still.Handle->state, RagDollState::Resting);
    EXPECT_EQ(moving.Handle->state, RagDollState::Resting);
}

// A slab spun at 200 rad/s turns by an eighth of a turn in a sub-step, and leaves it spinning no
// faster than that: so it turns by as much again in the next.
TEST(SpinCap, ABoneSpunAt200RadPerSecondTurnsByPiOver4ASubStep) {
    constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;
    TScene scene;
    NewtonRagDoll* slab = OneBone(scene.World.get(), {0, 0, 0});
    Body(slab).setAngularVelocity(btVector3(0, 200, 0));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("sub-step " + std::to_string(i + 1));
        const btQuaternion before = Body(slab).getWorldTransform().getRotation();
        NewtonUpdate(scene.World.get(), kStep);
        const btQuaternion turned = before.inverse() * Body(slab).getWorldTransform().getRotation();
        EXPECT_NEAR(turned.getAngleShortestPath(), kEighthTurn, 1e-3f);
        EXPECT_NEAR(Body(slab).getAngularVelocity().length(), kEighthTurn / kStep, 0.01f);
    }
}

// The box guard alone, on a slab whose centre went from above the floor into it while moving
// down and sideways: it is put back just above the floor's top where its sideways travel took it
// (not where its path entered), moving no more into the floor, its sideways speed kept.
TEST(BoxGuard, PutsACentreThatCrossedIntoTheFloorBackOnTopKeepingItsSidewaysTravel) {
    FloorWorld scene;
    NewtonWorld* world = scene.World.get();
    NewtonRagDoll* slab = OneBone(world, {0, -3, 0});
    TSubStep step(*world, kStep, world->steps);
    step.TakeStart();
    btRigidBody& body = Body(slab);
    body.setCenterOfMassTransform(btTransform(btMatrix3x3::getIdentity(), {2, -4.8f, 0}));
    body.setLinearVelocity(btVector3(3, -10, 0));
    RunBoxGuard(step);
    ASSERT_TRUE(step.GuardMoved);
    EXPECT_TRUE(step.Guarded[slab->bones.front()->body->index]);
    const btVector3 centre = body.getWorldTransform().getOrigin();
    EXPECT_GT(centre.y(), kFloorTop);
    EXPECT_NEAR(centre.y(), kFloorTop, 0.01f);
    EXPECT_FLOAT_EQ(centre.x(), 2);
    EXPECT_GE(body.getLinearVelocity().y(), 0);
    EXPECT_FLOAT_EQ(body.getLinearVelocity().x(), 3);
}

// A figure lying along z over a bar along x, its knees just above the bar, and its lower
// legs torn off and pushed under it: the position pass pulls them up through the bar towards the
// knees, and the guard, which has the last word, leaves no bone centre inside a box at the end of
// any sub-step.
TEST(BoxGuard, AFigureTornOpenAcrossABarEndsEverySubStepWithNoCentreInABox) {
    TScene scene;
    NewtonWorld* world = scene.World.get();
    AddBox(scene.Boxes, world, {0, 0, 0}, {5, 0.5f, 0.5f}, {1, 1, 1}, &scene.FloorTexture); // a bar
    TRagDoll figure(world, {0, 0.8f, 1.5f}); // the lower legs' centres over the bar's middle
    for (TRagDollBone* leg : {figure.RLowerLeg, figure.LLowerLeg}) {
        btRigidBody& body = *leg->Body->rigid;
        btTransform placed = body.getWorldTransform();
        placed.getOrigin() += btVector3(0, -1.6f, 0); // through the bar, to just under it
        body.setCenterOfMassTransform(placed);
    }
    EndFlight(*figure.Handle);
    const auto inside = [&] {
        int count = 0;
        for (const auto& bone : figure.Handle->bones)
            count += world->dynamics.InsideSceneBox(bone->body->rigid->getWorldTransform().getOrigin());
        return count;
    };
    float torn = 0;
    for (const TJointReading& j : NewtonRagDollReadJoints(figure.Handle))
        torn = std::max(torn, j.Gap);
    ASSERT_GT(torn, 1.5f);
    ASSERT_EQ(inside(), 0) << "the pose starts inside a box";
    for (int i = 0; i < 30; ++i) {
        NewtonUpdate(world, kStep);
        ASSERT_EQ(inside(), 0) << "after sub-step " << i + 1;
    }
}

// Two figures made inside each other in the air are moved apart whole in the first sub-step: the
// separation reads the contacts of its own sub-step, found before it, not the last sub-step's
// (which, for the first sub-step, has none).
TEST(StageOrder, TheSeparationSeesTheContactsOfItsOwnSubStep) {
    TScene scene;
    NewtonWorld* world = scene.World.get();
    TRagDoll first(world, {0, 30, 0});
    TRagDoll second(world, {0.1f, 30, 0});
    NewtonUpdate(world, kStep);
    const btVector3 a = first.Handle->bones.front()->body->rigid->getWorldTransform().getOrigin();
    const btVector3 b = second.Handle->bones.front()->body->rigid->getWorldTransform().getOrigin();
    // Each moved out whole by the most the separation moves a figure in a sub-step; had the
    // solver met their overlap instead, it would have pushed the bones apart one by one.
    EXPECT_NEAR(btFabs(b.x() - a.x()) - 0.1f, 2 * newton_settings::kSeparationSpeed * kStep,
                0.005f);
}

// A restore keeps nothing of the world's past: the contacts the last sub-step found (which the
// next sub-step's held-figure pull reads) are forgotten with the rest.
TEST(Restore, ForgetsTheContactsOfTheLastSubStep) {
    FloorWorld scene;
    NewtonWorld* world = scene.World.get();
    NewtonRagDoll* slab = OneBone(world, {0, kFloorTop + kSlab.y / 2 - 0.01f, 0});
    NewtonUpdate(world, kStep);
    ASSERT_TRUE(LastRecord(world).Figures.at(slab->index).TouchesBox);
    TWorldState state;
    NewtonWorldGetState(world, state);
    NewtonWorldSetState(world, state);
    for (const ContactRecord& record : world->steps.Records)
        EXPECT_TRUE(record.Figures.empty() && record.FigureTouches.empty() &&
                    record.HardHits.empty());
}

// The checks a VORRIX_CHECK_PHYSICS build runs in every sub-step pass on a sound sub-step and
// throw, naming what broke, on each broken invariant.
TEST(SubStepChecks, ThrowNamingTheBrokenInvariant) {
    const auto message = [](auto&& check) -> std::string {
        try {
            check();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    };
    FloorWorld scene;
    NewtonWorld* world = scene.World.get();
    NewtonRagDoll* slab = OneBone(world, {0, -3, 0});
    NewtonRagDoll* other = OneBone(world, {3, -3, 0});
    TSubStep step(*world, kStep, world->steps);
    step.TakeStart();
    step.Contacts.Figures.assign(world->ragdolls.size(), {});
    EXPECT_EQ(message([&] { CheckBeforeSolver(step); }), "");
    EXPECT_EQ(message([&] { CheckAfterBoxGuard(step); }), "");

    step.Contacts.Figures.pop_back();
    EXPECT_NE(message([&] { CheckBeforeSolver(step); }).find("the contact record has 1 figures"),
              std::string::npos);
    step.Contacts.Figures.assign(world->ragdolls.size(), {});
    RestRagDoll(*other); // still among the bodies taken at the start
    EXPECT_NE(message([&] { CheckBeforeSolver(step); }).find("is handed to the solver"),
              std::string::npos);
    Body(slab).setCenterOfMassTransform(btTransform(btMatrix3x3::getIdentity(), {0, -5, 0}));
    EXPECT_NE(message([&] { CheckAfterBoxGuard(step); }).find("went into a scene box"),
              std::string::npos);
}

} // namespace
