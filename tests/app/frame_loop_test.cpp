// The frame loop with a clock the test drives: frame-rate periods, the tick count's wrap, and
// the physics step of ten times the frame's drawing time.
#include "app_fixture.h"
#include "platform/checked_math.h"

#include <cstring>
#include <limits>

namespace {

// Every bone body's matrix, in order.
std::vector<TMatrix4> BoneMatrices(const std::vector<std::unique_ptr<TRagDoll>>& ragDolls) {
    std::vector<TMatrix4> out;
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 m;
            NewtonBodyGetMatrix(bone->Body, &m);
            out.push_back(m);
        }
    return out;
}

bool SameBits(const std::vector<TMatrix4>& a, const std::vector<TMatrix4>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

} // namespace

class FrameLoopTest : public GLFormTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            bool done = true;
            form->ApplicationEventsIdle(done);
            ASSERT_FALSE(done) << "a drawn frame asks to be called again";
        }
    }
    FakeClock clock;
};

TEST_F(FrameLoopTest, FrameRateIsZeroUntil500msThenFramesOverElapsed) {
    for (std::uint32_t start : {1000u, 0xFFFFFF00u}) { // the second period wraps past 2^32
        SCOPED_TRACE(start);
        clock.Ticks = start;
        Start(&clock);
        ASSERT_EQ(form->LastFPSTick, start);

        clock.Ticks = start + 499;
        Frames(29);
        EXPECT_EQ(form->FPS, 0.0f);
        EXPECT_EQ(form->FrameCount, 29);

        clock.Ticks = start + 500;
        Frames(1);
        EXPECT_EQ(form->FPS, 60.0f);
        EXPECT_EQ(form->FrameCount, 0);
        EXPECT_EQ(form->LastFPSTick, start + 500);

        // The figure is kept between updates, and the next period starts from there.
        clock.Ticks = start + 500 + 1000;
        Frames(1);
        EXPECT_EQ(form->FPS, 1.0f);
        form.reset();
    }
}

TEST_F(FrameLoopTest, PhysicsStepIsTenTimesTheDrawingTime) {
    // 50 ms of drawing advances the world 0.5 s; 2 ms advances it 0.02 s.
    for (const auto& [counts, step] : {std::pair{50'000, 0.5f}, std::pair{2'000, 0.02f}}) {
        SCOPED_TRACE(counts);
        ResetUniformRandom();
        Start(&clock);
        clock.CounterStep = counts;
        Frames(1);

        // The same scene stepped directly must match bit for bit.
        NewtonWorld* world = NewtonCreate(nullptr, nullptr);
        std::vector<std::unique_ptr<TRagDoll>> reference;
        reference.push_back(std::make_unique<TRagDoll>(world, TVector3{0, 60, 0}));
        TBoxContainer boxes;
        TTextureName floor = 0;
        AddSceneBoxes(boxes, world, &floor);
        const auto before = BoneMatrices(reference);
        NewtonUpdate(world, step);
        EXPECT_FALSE(SameBits(before, BoneMatrices(reference))) << "the step moved nothing";
        EXPECT_TRUE(SameBits(BoneMatrices(form->State.RagDolls), BoneMatrices(reference)));
        reference.clear();
        NewtonDestroy(world);
        form.reset();
        clock.CounterStep = 0;
    }
}

TEST_F(FrameLoopTest, FrameCountOverflowEndsTheFrameBeforeThePhysicsStep) {
    Start(&clock);
    clock.CounterStep = 50'000;
    const auto before = BoneMatrices(form->State.RagDolls);
    form->FrameCount = std::numeric_limits<std::int32_t>::max();
    bool done = true;
    EXPECT_THROW(form->ApplicationEventsIdle(done), EIntOverflow);
    EXPECT_TRUE(SameBits(before, BoneMatrices(form->State.RagDolls)));
}
