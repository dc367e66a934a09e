// The statistics' figures: the frames of a period averaged, and the physics stages that cost the
// most over the last two periods, per second.
#include "app/frame_statistics.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TStageProfile Profile(std::int64_t subSteps, double solve, double guard, double sweeps) {
    return {{{"solveConstraints", solve}, {"box_guard", guard}, {"static_sweeps", sweeps},
             {"escape", 0}},
            subSteps};
}

TEST(FrameStatistics, ShowsTheCostliestStagesOfTheLastTwoPeriodsPerSecond) {
    TFrameStatistics statistics;
    statistics.AddFrame(0.004, 0.002, 2);
    statistics.AddFrame(0.006, 0.004, 4);
    statistics.EndPeriod(Profile(10, 1, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(statistics.Shown().DrawMs, 5);
    EXPECT_DOUBLE_EQ(statistics.Shown().PhysicsMs, 3);
    EXPECT_DOUBLE_EQ(statistics.Shown().SubStepsPerFrame, 3);
    EXPECT_TRUE(statistics.Shown().Stages.empty()) << "one reading spans no time";

    statistics.EndPeriod(Profile(40, 11, 2, 4), 0.5);
    statistics.EndPeriod(Profile(70, 21, 3, 9), 0.5);
    // Over the last two periods (1 s): 20 ms solving, 8 sweeping, 2 guarding; the frames stay.
    const TFrameFigures& shown = statistics.Shown();
    EXPECT_DOUBLE_EQ(shown.DrawMs, 5);
    ASSERT_EQ(shown.Stages.size(), kShownStages);
    EXPECT_EQ(std::string(shown.Stages[0].Name), "solveConstraints");
    EXPECT_DOUBLE_EQ(shown.Stages[0].MsPerSecond, 20);
    EXPECT_EQ(std::string(shown.Stages[1].Name), "static_sweeps");
    EXPECT_DOUBLE_EQ(shown.Stages[1].MsPerSecond, 8);
    EXPECT_EQ(std::string(shown.Stages[2].Name), "box_guard");
    EXPECT_DOUBLE_EQ(shown.Stages[2].MsPerSecond, 2);

    // A new world's profile starts again from nothing: no negative costs from the old one.
    statistics.EndPeriod(Profile(5, 0.5, 0, 0), 0.5);
    EXPECT_TRUE(statistics.Shown().Stages.empty());
    statistics.EndPeriod(Profile(35, 3.5, 0, 0), 0.5);
    ASSERT_FALSE(statistics.Shown().Stages.empty());
    EXPECT_DOUBLE_EQ(statistics.Shown().Stages[0].MsPerSecond, 6);
}

} // namespace
