// What the sub-step's stages keep in the handles where nothing outside can see it: a figure in
// flight stays in flight while it only touches another in flight, a figure coming to rest on
// another records it as a support whichever of the two the contacts name first, and a resting
// figure wakes while one lying on it moves.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "step/stages.h"
#include "physics/ragdoll.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"
#include "physics/static_box.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr float kStep = kNewtonSubStep;

struct World : TScene {
    NewtonWorld* const Handle = TScene::World.get();
    TRagDolls& Figures = RagDolls;
    // The floor alone, or the whole scene with its bars.
    explicit World(bool withBars = false) {
        if (withBars)
            AddSceneBoxes(Boxes, Handle, &FloorTexture);
        else
            AddBox(Boxes, Handle, kFloorPosition, kFloorSize, {1, 1, 1}, &FloorTexture);
    }
    TRagDoll& Drop(const TVector3& at) {
        return *Figures.emplace_back(std::make_unique<TRagDoll>(Handle, at));
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
            NewtonUpdate(Handle, kStep);
    }
    bool Resting(const TRagDoll& figure) const {
        return figure.Handle->state == RagDollState::Resting;
    }
    static float Height(const TRagDoll& figure) {
        TMatrix4 m{};
        NewtonBodyGetMatrix(figure.Spine1->Body, &m);
        return m[13];
    }
};

// Two figures made at one point touch each other from the first sub-step; both keep falling as
// one piece each, their joints out of the solver, while they move apart.
TEST(StageState, FiguresInFlightThatTouchEachOtherKeepFlying) {
    World world;
    TRagDoll& a = world.Drop({0, 60, 0});
    TRagDoll& b = world.Drop({0, 60, 0});
    world.Run(1.0f);
    EXPECT_TRUE(a.Handle->inFlight);
    EXPECT_TRUE(b.Handle->inFlight);
}

// The resting stage alone, given the contacts it reads: two still figures, one lying on the other,
// come to rest together; the upper one takes the lower as its support, never the other way round
// (the lower one would wake whenever the figure on it stirs), whichever the contacts name first.
TEST(StageState, TheFigureBelowIsTheSupportWhicheverTheContactsNameFirst) {
    for (const bool upperNamedFirst : {false, true}) {
        SCOPED_TRACE(upperNamedFirst ? "upper named first" : "lower named first");
        World world;
        NewtonRagDoll* const lower = world.Drop({0, -3.5f, 0}).Handle;
        NewtonRagDoll* const upper = world.Drop({0, -2.5f, 0}).Handle;
        for (NewtonRagDoll* figure : {lower, upper})
            figure->stillTime = newton_settings::kRestTime;
        // The normal points from Second towards First: up when First is on top.
        TSubStep step(*world.Handle, kStep, world.Handle->steps);
        step.Contacts.FigureTouches = {
            upperNamedFirst ? ContactRecord::FigureTouch{upper, lower, 1.0f, nullptr}
                            : ContactRecord::FigureTouch{lower, upper, -1.0f, nullptr}};
        step.Contacts.Figures.resize(2);
        step.Contacts.Figures[lower->index].TouchesBox = true; // it lies on the floor
        RunResting(step);
        ASSERT_EQ(lower->state, RagDollState::Resting);
        ASSERT_EQ(upper->state, RagDollState::Resting);
        EXPECT_EQ(upper->supports, std::vector<NewtonRagDoll*>{lower});
        EXPECT_TRUE(lower->supports.empty());
    }
}

// The resting stage alone: a resting figure wakes while a figure lying on it moves (a static body
// bears no weight, so it would never carry what settles on it), whichever the contacts name first;
// one that only stirs on it, or moves beside it, leaves it resting.
TEST(StageState, ARestingFigureWakesWhileAFigureOnItMoves) {
    const float fast = 2 * newton_settings::kSupportWakeSpeed;
    const float slow = 0.5f * newton_settings::kSupportWakeSpeed;
    struct Case {
        const char* Name;
        float Up; // of the normal from the resting figure towards the moving one
        float Speed;
        bool Wakes;
    };
    constexpr float kSide = 0;
    const Case cases[] = {{"on it, moving", 1, fast, true},
                          {"on it, stirring", 1, slow, false},
                          {"beside it, moving", kSide, fast, false}};
    for (const Case& c : cases)
        for (const bool movingNamedFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (movingNamedFirst ? ", named first" : ", second"));
            World world;
            NewtonRagDoll* const resting = world.Drop({0, -3.5f, 0}).Handle;
            NewtonRagDoll* const moving = world.Drop({0, -2.5f, 0}).Handle;
            RestRagDoll(*resting);
            for (const auto& bone : moving->bones)
                bone->body->rigid->setLinearVelocity(btVector3(c.Speed, 0, 0));
            // The normal points from Second towards First.
            TSubStep step(*world.Handle, kStep, world.Handle->steps);
            step.Contacts.FigureTouches = {
                movingNamedFirst ? ContactRecord::FigureTouch{moving, resting, c.Up, nullptr}
                                 : ContactRecord::FigureTouch{resting, moving, -c.Up, nullptr}};
            RunResting(step);
            EXPECT_EQ(resting->state, c.Wakes ? RagDollState::Moving : RagDollState::Resting);
        }
}

// A figure comes to rest lying on another that rests on the floor. The contacts between them name
// the figure whose bodies joined the broadphase first as their first body, and a figure's bodies
// join it again when it comes to rest: so the upper figure is named first when it was made before
// the lower one came to rest, and second when it was made after. Either way it records the lower
// one as its support.
TEST(StageState, AFigureRestingOnAnotherRecordsItAsSupportWhicheverIsNamedFirst) {
    // A figure lying on its side is a narrow ridge: a few drop points are tried until one stays.
    constexpr std::pair<float, float> kOffsets[] = {
        {0.25f, -0.5f}, {0, 0},       {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.5f, -1.0f}, {-0.25f, 1.5f},
        {0.25f, 0},     {-0.25f, 0.5f}, {0.5f, 0.5f},  {0, 0.5f},       {-0.5f, 0},    {0.25f, 0.5f}};
    for (const bool upperMadeFirst : {false, true}) {
        SCOPED_TRACE(upperMadeFirst ? "upper made first" : "lower made first");
        bool stacked = false;
        for (const auto& [x, z] : kOffsets) {
            World world;
            TRagDoll* upper = upperMadeFirst ? &world.Drop({x, 6, z}) : nullptr;
            TRagDoll& lower = world.Drop({0, -3.5f, 0});
            for (int i = 0; i < 5 * 60 && !world.Resting(lower); ++i)
                NewtonUpdate(world.Handle, kStep);
            if (upper == nullptr)
                upper = &world.Drop({x, -1.5f, z});
            for (int i = 0; i < 10 * 60 && !world.Resting(*upper); ++i)
                NewtonUpdate(world.Handle, kStep);
            if (!world.Resting(*upper) || !world.Resting(lower) ||
                world.Height(*upper) < world.Height(lower) + 0.2f)
                continue; // it did not come to rest on the other
            stacked = true;
            const auto& supports = upper->Handle->supports;
            EXPECT_NE(std::find(supports.begin(), supports.end(), lower.Handle), supports.end());
            break;
        }
        EXPECT_TRUE(stacked) << "no drop point left a figure resting on the other";
    }
}

// Figures thrown down at the bars at 100 units/s: bones clipped by a bar's edge would spin at
// up to 100 rad/s and wrench their joints past the limits; none turns faster than an eighth of a turn
// in a sub-step, and some get that fast.
TEST(StageState, NoBoneTurnsMoreThanAnEighthOfATurnInASubStep) {
    World world(/*withBars=*/true);
    for (int i = 0; i < 8; ++i) {
        TVector3 at = NextSpawnPosition();
        at.y = 12;
        world.Drop(at);
    }
    world.Run(0.2f);
    for (const auto& figure : world.Figures)
        for (const auto& bone : figure->Bones) {
            const TVector3 down{0, -100 * kRagDollBoneMass / kStep, 0};
            NewtonBodyAddForce(bone->Body, &down);
        }
    const float fastestTurn = std::numbers::pi_v<float> / 4 / kStep; // an eighth of a turn
    float fastest = 0;
    for (int i = 0; i < 2 * 60; ++i) {
        NewtonUpdate(world.Handle, kStep);
        for (const auto& figure : world.Figures)
            for (const auto& bone : figure->Bones)
                fastest =
                    std::max(fastest, float(bone->Body->rigid->getAngularVelocity().length()));
    }
    EXPECT_LE(fastest, fastestTurn * 1.001f);
    EXPECT_GE(fastest, fastestTurn * 0.5f) << "nothing spun fast";
}

} // namespace
