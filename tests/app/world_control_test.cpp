// The viewer's controls on the world, without a window: the scene built as start-up builds it
// (for R and for going back to fewer figures), advancing and recording the history, single
// steps, going back and on from an earlier moment, the history's span and budget, the time
// factor's limits.
#include "app/world_control.h"
#include "physics_fixture.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"
#include "physics/uniform_random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {

// The start-up camera of the program, for the held figure's target (none is held here).
const TCamera kCamera{{45, 45, 0}, -30, 640, 480};

// Each test starts from the scene as built: one figure, and a history holding that scene as entry
// 0. Tests count their entries from there, so after Frames(n) the history has n + 1 entries with
// the cursor at n.
class WorldControlTest : public ::testing::Test {
protected:
    WorldControlTest() {
        ResetUniformRandom(12345); // BuildScene starts the sequence afresh itself
        ResetScene(state);
    }
    ~WorldControlTest() override { TearDownScene(state); }

    // Frames as a running program makes them: each advances the world by subSteps sub-steps.
    void Frames(int count, int subSteps = 3) {
        // One call to AdvanceWorld makes one history entry however many sub-steps it runs; the
        // default 3 put entries 0.05 s apart. A failed ASSERT here returns from Frames only, and
        // the calling test goes on.
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(AdvanceWorld(state, static_cast<float>(subSteps) * kNewtonSubStep, kCamera),
                      subSteps);
    }
    // The figure goes into the world at once, but no entry is recorded: it first appears in the
    // history with the next advance.
    void Drop() { state.RagDolls.push_back(DropRagDoll(state.World)); }

    TProgramState state;
};

// The largest distance between matching bones, from the translation in elements 12 to 14;
// rotations are not compared. Lists of different length give INFINITY, so an upper bound on the
// result fails instead of passing on the common part.
float MostApart(const std::vector<TMatrix4>& a, const std::vector<TMatrix4>& b) {
    float most = a.size() == b.size() ? 0.0f : INFINITY;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most,
                        std::hypot(a[i][12] - b[i][12], a[i][13] - b[i][13], a[i][14] - b[i][14]));
    return most;
}

TEST_F(WorldControlTest, ResetBringsBackTheStartUpSceneAndTheSpawnSequenceFromItsStart) {
    const std::vector<TMatrix4> startUp = BoneMatrices(state.RagDolls);
    Frames(5);
    Drop();
    // Copied before the world moves on: the next drop uses further random numbers and the frames
    // after it move the figure, so the first drop can only be compared from this copy. Index 0 is
    // the start-up figure, so the first drop is at index 1.
    const TMatrix4 firstDrop = state.RagDolls[1]->Spine0->Matrix;
    const TVector3 firstColour = state.RagDolls[1]->Spine0->Color;
    Drop();
    Frames(20);
    // Values unlike the start-up camera's, so that a reset which also put the camera back would be
    // noticed.
    state.CameraRotation = {30, 10, 0};
    state.CameraZoom = -12;

    ResetScene(state);
    ASSERT_EQ(state.RagDolls.size(), 1u);
    EXPECT_EQ(state.BoxContainer.Boxes.size(), 21u);
    EXPECT_TRUE(SameBits(BoneMatrices(state.RagDolls), startUp)) << "the start-up figure where it starts";
    EXPECT_EQ(state.History.Size(), 1u);
    EXPECT_EQ(state.CameraRotation.x, 30.0f) << "the camera stays";
    EXPECT_EQ(state.CameraZoom, -12.0f);
    Drop();
    // Compared for exact equality: with the generator back at its start, the same draws must give
    // the same figure, not just a similar one.
    EXPECT_EQ(state.RagDolls[1]->Spine0->Matrix, firstDrop) << "Enter drops the same figure";
    EXPECT_EQ(state.RagDolls[1]->Spine0->Color.x, firstColour.x);
    EXPECT_EQ(state.RagDolls[1]->Spine0->Color.z, firstColour.z);
}

TEST_F(WorldControlTest, EachAdvanceThatRanSubStepsIsAnEntryWithTheCountAndTheGenerator) {
    EXPECT_EQ(state.History.Size(), 1u) << "the scene as built";
    // A quarter of a sub-step is too short to run one, so the call returns 0. Recording it anyway
    // would fill the history with copies of the same state.
    EXPECT_EQ(AdvanceWorld(state, kNewtonSubStep / 4, kCamera), 0);
    EXPECT_EQ(state.History.Size(), 1u) << "no sub-step ran: no entry";
    Frames(2);
    Drop();
    Frames(1, 5);
    ASSERT_EQ(state.History.Size(), 4u);
    // Entry 0 is the scene as built, 1 and 2 come from Frames(2), and 3 is the first one after the
    // drop. Entry 2 therefore still has one figure and the seed from before the drop used the
    // generator.
    const THistoryEntry& newest = state.History.AtCursor();
    EXPECT_EQ(newest.RagDollCount(), 2u);
    EXPECT_EQ(newest.RandomSeed, UniformRandomSeed());
    EXPECT_EQ(newest.SubStep, 3 + 3 + 5);
    EXPECT_EQ(state.History.Entry(2).RagDollCount(), 1u);
    EXPECT_NE(state.History.Entry(2).RandomSeed, newest.RandomSeed);
}

// Entries 0 to 5 hold one figure, 6 to 10 two, and 11 to 15 three. Going back stops at entry 10,
// then moves on to 9, and resuming there keeps entries 0 to 9. The second drop was made from the
// same seed, so dropping again must repeat it exactly.
TEST_F(WorldControlTest, ResumingFromAnEarlierEntryRestoresTheCountAndTheNextSpawn) {
    Frames(5);
    Drop();
    Frames(5);
    Drop();
    const TMatrix4 secondDrop = state.RagDolls[2]->Spine0->Matrix;
    const TVector3 secondColour = state.RagDolls[2]->Spine0->Color;
    Frames(5);

    SetPaused(state, true);
    // The ASSERT also ends the loop if the start of the history is reached first; otherwise a
    // count that never fell would keep it running forever.
    while (state.RagDolls.size() > 2)
        ASSERT_TRUE(HistoryBack(state)) << "no entry with two figures";
    ASSERT_TRUE(HistoryBack(state)); // one frame further back, still two figures
    const std::size_t cursor = state.History.Cursor();
    const THistoryEntry& entry = state.History.AtCursor();
    ASSERT_EQ(entry.RagDollCount(), 2u);
    std::vector<TMatrix4> entryPoses;
    // Only the translation is filled in, since MostApart reads nothing else. The comparison pairs
    // by index, so it also relies on the entry's bodies being in the same order as the bones in
    // BoneMatrices.
    for (const TWorldState::TBody& body : entry.World.Bodies) {
        TMatrix4 m{};
        m[12] = body.Position[0];
        m[13] = body.Position[1];
        m[14] = body.Position[2];
        entryPoses.push_back(m);
    }
    EXPECT_LT(MostApart(BoneMatrices(state.RagDolls), entryPoses), 1e-5f) << "drawn as it was then";
    // Going back restores the generator as well as the poses; without that, a drop after resuming
    // would differ from the one made then.
    EXPECT_EQ(UniformRandomSeed(), entry.RandomSeed);

    SetPaused(state, false); // P: on from here
    EXPECT_EQ(state.History.Size(), cursor + 1) << "the later entries are gone";
    EXPECT_TRUE(state.History.AtNewest());
    Drop();
    EXPECT_EQ(state.RagDolls.size(), 3u);
    EXPECT_EQ(state.RagDolls[2]->Spine0->Matrix, secondDrop) << "the next spawn as it was then";
    EXPECT_EQ(state.RagDolls[2]->Spine0->Color.y, secondColour.y);
    Frames(1);
    EXPECT_EQ(state.History.AtCursor().RagDollCount(), 3u);
    EXPECT_EQ(state.History.Size(), cursor + 2);
}

// Ten frames leave the cursor at entry 10; four back is entry 6, at sub-step 18. The step discards
// entries 7 to 10 and adds one at sub-step 19, leaving 11 - 4 + 1 = 8 entries.
TEST_F(WorldControlTest, OneStepFromAnEarlierEntryGoesOnFromThere) {
    Frames(10);
    SetPaused(state, true);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(HistoryBack(state));
    const std::int64_t subStep = state.History.AtCursor().SubStep;
    // Read after going back, so the difference below measures the step alone. This is the world's
    // own count, checked separately from the entry's SubStep, which continues from the earlier
    // entry.
    const std::int64_t run = NewtonWorldGetSubStepCount(state.World);
    StepWorld(state, kCamera);
    EXPECT_TRUE(state.Paused);
    EXPECT_EQ(NewtonWorldGetSubStepCount(state.World), run + 1) << "exactly one sub-step";
    EXPECT_TRUE(state.History.AtNewest());
    EXPECT_EQ(state.History.AtCursor().SubStep, subStep + 1);
    EXPECT_EQ(state.History.Size(), 11u - 4u + 1u);
}

// Stepping needs no pause beforehand. The entry count of sub-steps goes from 6 to 7, and the
// changed bone matrices show that the world really moved rather than just being marked as paused.
TEST_F(WorldControlTest, OStepsARunningWorldOnceAndLeavesItPaused) {
    Frames(2);
    const std::vector<TMatrix4> before = BoneMatrices(state.RagDolls);
    StepWorld(state, kCamera);
    EXPECT_TRUE(state.Paused);
    EXPECT_FALSE(SameBits(BoneMatrices(state.RagDolls), before));
    EXPECT_EQ(state.History.AtCursor().SubStep, 2 * 3 + 1);
}

// Three frames give entries 0 to 3, so exactly three moves back succeed and the fourth is refused
// with the cursor still at 0. The distance is counted in sub-steps: 9 of 1 / 60 s each.
TEST_F(WorldControlTest, TheHistoryMovesOnlyWhilePausedAndStopsAtItsEnds) {
    Frames(3);
    EXPECT_FALSE(HistoryBack(state)) << "running";
    SetPaused(state, true);
    EXPECT_FALSE(HistoryForward(state)) << "at the newest entry";
    const std::vector<TMatrix4> newest = BoneMatrices(state.RagDolls);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(HistoryBack(state));
    EXPECT_FALSE(HistoryBack(state)) << "at the scene as built";
    EXPECT_EQ(state.History.Cursor(), 0u);
    EXPECT_NEAR(state.History.SecondsBack(), 9.0 / 60, 1e-6);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(HistoryForward(state));
    EXPECT_FALSE(HistoryForward(state));
    EXPECT_LT(MostApart(BoneMatrices(state.RagDolls), newest), 1e-5f) << "back at the newest poses";
    EXPECT_EQ(state.History.Size(), 4u) << "looking changes nothing";
}

// Frames of 3 sub-steps (0.05 s): a travel of 0.12 s goes on to the third entry back, one of 0
// still moves one entry; Home and End reach both ends, and the world is that entry's.
TEST_F(WorldControlTest, TravelGoesAtLeastOneEntryAndHomeAndEndReachTheEnds) {
    // Eleven entries, 0.05 s apart. Each row starts where the one before it ended: 0.12 s back
    // from 10 needs three entries and lands on 7, while 0.2 s on from 0 is exactly four and must
    // not run over to a fifth. A travel longer than what remains stops at the end and still
    // returns true, because the cursor moved.
    Frames(10);
    const std::vector<TMatrix4> newest = BoneMatrices(state.RagDolls);
    EXPECT_FALSE(HistoryTravel(state, -1, 1.0)) << "running";
    EXPECT_FALSE(HistoryOldest(state)) << "running";
    SetPaused(state, true);
    const struct {
        int direction;
        double seconds;
        std::size_t cursor;
    } steps[] = {
        {-1, 0.12, 7}, {-1, 0.0, 6}, {+1, 0.05, 7}, {-1, 5.0, 0}, {+1, 0.2, 4}, {+1, 9.0, 10},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.direction) + " " + std::to_string(step.seconds));
        EXPECT_TRUE(HistoryTravel(state, step.direction, step.seconds));
        EXPECT_EQ(state.History.Cursor(), step.cursor);
    }
    // False means that the cursor did not move, whether the world is running or the end is already
    // reached.
    EXPECT_FALSE(HistoryTravel(state, +1, 1.0)) << "at the newest";
    EXPECT_FALSE(HistoryNewest(state)) << "there already";
    EXPECT_TRUE(HistoryOldest(state));
    EXPECT_EQ(state.History.Cursor(), 0u);
    EXPECT_FALSE(HistoryOldest(state));
    EXPECT_FALSE(HistoryTravel(state, -1, 1.0)) << "at the oldest";
    EXPECT_TRUE(HistoryNewest(state));
    EXPECT_EQ(state.History.Cursor(), 10u);
    EXPECT_LT(MostApart(BoneMatrices(state.RagDolls), newest), 1e-5f) << "back at the newest poses";
    EXPECT_EQ(state.History.Size(), 11u) << "looking changes nothing";
}

// HistoryTravelAfter gives the whole distance for a hold of that length, not a speed. The loop
// compares the distance covered in each tenth of a second with that of the tenth before. At t =
// 0.1 the earlier tenth is clamped to zero length, so that first check only asks for some
// movement.
TEST(HistoryTravel, AHoldCrossesThe30SecondsInAbout3SecondsStartingSlowly) {
    EXPECT_EQ(HistoryTravelAfter(0.0), 0.0);
    EXPECT_LT(HistoryTravelAfter(0.5), 1.0) << "the first half second stays near";
    EXPECT_NEAR(HistoryTravelAfter(3.0), 30.0, 3.0);
    for (double t = 0.1; t < 5; t += 0.1)
        EXPECT_GT(HistoryTravelAfter(t) - HistoryTravelAfter(t - 0.1),
                  HistoryTravelAfter(t - 0.1) - HistoryTravelAfter(std::max(0.0, t - 0.2)))
            << "faster the longer it is held, at " << t;
}

// Entries 0 to 2 have one figure, 3 and 4 two, 5 and 6 three, 7 and 8 four. The walk starts at
// entry 8 and notes the count after each move, so 4 appears only once, for entry 7. Going forward
// again has to bring back the figures that were taken out on the way.
TEST_F(WorldControlTest, GoingBackRebuildsTheSceneWithTheFiguresOfThatMoment) {
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        Drop();
        Frames(2);
    }
    SetPaused(state, true);
    std::vector<std::size_t> counts;
    while (HistoryBack(state))
        counts.push_back(state.RagDolls.size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{4, 3, 3, 2, 2, 1, 1, 1}));
    EXPECT_EQ(state.History.Size(), 9u);
    while (HistoryForward(state)) {
    }
    EXPECT_EQ(state.RagDolls.size(), 4u);
}

// The history's worst case: every frame one sub-step apart, 100 figures (and 1000, the largest
// --limit), for longer than the span. The entries are the world's real state, as big as the
// figures make it.
TEST_F(WorldControlTest, HistoryKeepsThirtySecondsWithinItsBudgetAt100And1000Figures) {
    for (const std::size_t figures : {std::size_t{100}, LargestRagDollLimit}) {
        SCOPED_TRACE(std::to_string(figures) + " figures");
        state.RagDollLimit = figures;
        BuildScene(state, figures);
        // A history of its own, apart from the one in the state. The world is not advanced: Record
        // is told that one sub-step passed each time, so 2400 calls stand for 40 s and go past the
        // 30 s span without the cost of simulating them.
        TWorldHistory history;
        const int frames = 40 * 60;
        for (int i = 0; i < frames; ++i)
            history.Record(state.World, 1);
        const std::size_t entryBytes = history.AtCursor().Bytes();
        std::cout << "history at " << figures
                  << " figures, one sub-step a frame: " << history.Size() << " entries of "
                  << entryBytes << " bytes, " << history.Bytes() << " bytes over "
                  << history.Seconds() << " s\n";

        EXPECT_LE(history.Bytes(), kHistoryByteBudget);
        // A fixed limit of 64 MiB next to the constant, so raising kHistoryByteBudget beyond it
        // fails here.
        EXPECT_LE(history.Bytes(), std::size_t{64} << 20);
        // Eleven bones a figure: at 100 figures an entry must be larger than 1100 bodies.
        EXPECT_GT(entryBytes, figures * 11 * sizeof(TWorldState::TBody))
            << "every bone's state is in it";
        // The oldest entry reaches back the whole 30 s, by less than the gap to the next one more.
        const std::int64_t span = history.AtCursor().SubStep - history.Entry(0).SubStep;
        EXPECT_EQ(kHistorySubSteps, 1800);
        // Together these two bounds say that dropping the oldest entry would leave less than the
        // full span. With a gap of 4 sub-steps between the first two entries, a span of 1803 is
        // right and 1804 is one entry too many.
        EXPECT_GE(span, kHistorySubSteps);
        EXPECT_LT(span - kHistorySubSteps, history.Entry(1).SubStep - history.Entry(0).SubStep);
        EXPECT_GE(history.Seconds(), 30.0);
        // The newest half one frame apart, as recorded.
        for (std::size_t i = history.Size() / 2; i + 1 < history.Size(); ++i)
            ASSERT_EQ(history.Entry(i + 1).SubStep - history.Entry(i).SubStep, 1) << i;
    }
}

TEST(WorldHistory, DropsWhatIsOlderThanItsSpanAndThinsTheOlderHalfOverItsBudget) {
    // The handle owns the world and must outlive both histories' use of the plain pointer taken
    // from it.
    const TWorldHandle owner = NewWorld();
    NewtonWorld* world = owner.get();
    TWorldHistory roomy(std::size_t{1} << 30, 100);
    for (int i = 0; i < 150; ++i)
        roomy.Record(world, 1);
    // The first record is sub-step 0, so 150 records end at 149. A span of 100 keeps 49 to 149,
    // both included: 101 entries. The budget of 1 GiB is far too large to cause any thinning here.
    EXPECT_EQ(roomy.Size(), 101u);
    EXPECT_EQ(roomy.Entry(0).SubStep, 49);

    // The budget below is ten of these, so the eleventh record is the first that does not fit.
    // Were an entry counted as larger, the sizes would fall sooner.
    const std::size_t entry = sizeof(THistoryEntry); // a world without figures: nothing else
    TWorldHistory tight(entry * 10, 100);
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 12; ++i) {
        tight.Record(world, 1);
        sizes.push_back(tight.Size());
        EXPECT_LE(tight.Bytes(), tight.ByteBudget());
    }
    // At 11 the older half (5) loses its 2nd and 4th entry: 9; then 10, then 11 again: 9.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 10}));
    // After twelve records the sub-steps kept are 0, 2, 4 and then 5 to 11: ten entries, with gaps
    // only in the older part.
    EXPECT_EQ(tight.Entry(0).SubStep, 0) << "the oldest stays";
    EXPECT_EQ(tight.Entry(1).SubStep, 2);
    EXPECT_EQ(tight.AtCursor().SubStep, 11);
}

TEST(TimeFactor, HalvesAndDoublesBetween10Over64And20) {
    TTimeFactor factor;
    EXPECT_EQ(factor.Value(), 10.0);
    std::vector<double> values;
    // Halve returns false and leaves the value alone at the lower limit, which is what ends the
    // loop: six halvings take 10 to 10 / 64. The values are exact in binary, so they can be
    // compared without a tolerance.
    while (factor.Halve())
        values.push_back(factor.Value());
    EXPECT_EQ(values, (std::vector<double>{5, 2.5, 1.25, 0.625, 0.3125, 0.15625}));
    EXPECT_EQ(factor.Value(), 10.0 / 64) << "the lowest stays";
    values.clear();
    while (factor.Double())
        values.push_back(factor.Value());
    // Seven doublings lead back through 10 to 20, so the upper limit is one doubling above the
    // starting value while the lower one is six halvings below it.
    EXPECT_EQ(values, (std::vector<double>{0.3125, 0.625, 1.25, 2.5, 5, 10, 20}));
    EXPECT_FALSE(factor.Double());
    EXPECT_EQ(factor.Value(), 20.0);
}

} // namespace
