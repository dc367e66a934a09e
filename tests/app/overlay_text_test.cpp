// What the frame loop adds to the overlay's six lines: nothing with every overlay off and the
// world running; the controls table with F1, the statistics with F2, a line and the history's
// timeline while paused.
#include "app/controls.h"
#include "app/overlay_text.h"
#include "app/world_control.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class OverlayTextTest : public ::testing::Test {
protected:
    // The numbers in the C locale's notation, whatever the test runs under.
    OverlayTextTest() {
        if (const char* all = std::getenv("LC_ALL"))
            savedLocale = all;
        ::setenv("LC_ALL", "C", 1);
        ResetScene(state);
    }
    ~OverlayTextTest() override {
        TearDownScene(state);
        if (savedLocale.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", savedLocale.c_str(), 1);
    }
    std::string savedLocale;
    TProgramState state;
    const TFrameFigures figures{4.25, 1.5, 2.5, {{"solveConstraints", 24.06}, {"box_guard", 1.7}}};
};

TEST_F(OverlayTextTest, WithEveryOverlayOffAndRunningNothingIsAdded) {
    const TOverlayContent content = OverlayContent(state, figures, {});
    EXPECT_TRUE(content.Help.empty());
    EXPECT_TRUE(content.Statistics.empty());
    EXPECT_TRUE(content.Legend.empty());
    EXPECT_TRUE(content.Paused.empty());
    EXPECT_TRUE(content.Notice.Empty());
    EXPECT_FALSE(content.Timeline);
}

TEST_F(OverlayTextTest, F1AddsTheControlsTable) {
    state.ShowHelp = true;
    const TOverlayContent content = OverlayContent(state, figures, {});
    ASSERT_EQ(content.Help.size(), Controls.size());
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        EXPECT_EQ(content.Help[i].Input, Controls[i].Input);
        EXPECT_EQ(content.Help[i].Action, Controls[i].Action);
    }
}

TEST_F(OverlayTextTest, F2AddsTheStatisticsWithTheSpeedReachedBesideTheTimeFactor) {
    state.ShowStatistics = true;
    state.TimeFactor.Halve();
    // Two frames of half a second each, 2.5 simulated seconds between them.
    state.Speed.AddFrame(0.5, 1.0, false);
    state.Speed.AddFrame(0.5, 1.5, false);
    EXPECT_EQ(OverlayContent(state, figures, {}).Statistics,
              (std::vector<std::string>{
                  "Physics: 1.50 ms/frame",
                  "Drawing: 4.25 ms/frame",
                  "Sub-steps: 2.50/frame",
                  "Figures: 1 moving, 0 resting, 0 out",
                  "Time factor: 5 x drawing time, 2.50 s per s",
                  "Running",
                  "History: 0.0 s, 0.0 MB",
                  "Physics stages, last second:",
                  "  solveConstraints 24.1 ms/s",
                  "  box_guard 1.7 ms/s",
              }));

    // Real time, doubled once from its 1; the last second's frames held back by the cap.
    SetRealTime(state, true);
    state.CurrentTimeFactor().Double();
    state.Speed.AddFrame(0.5, 0.5, true);
    const std::vector<std::string> lines = OverlayContent(state, figures, {}).Statistics;
    ASSERT_EQ(lines.size(), 11u) << "a line more: the cap";
    EXPECT_EQ(lines[4], "Time factor: 2 x real time, 2.00 s per s");
    EXPECT_EQ(lines[5], "Held back by the cap of 8 sub-steps a frame");
}

TEST_F(OverlayTextTest, PausedAddsALineAndTheTimelineAndANoticeComesAsGiven) {
    SetPaused(state, true);
    TOverlayContent content = OverlayContent(state, figures, {});
    EXPECT_EQ(content.Paused,
              "Paused - P runs, O steps, Left, Right, Home and End go through the history");
    ASSERT_TRUE(content.Timeline);
    const TNotice notice{"Screenshot saved", "/tmp/x.png"};
    content = OverlayContent(state, figures, notice);
    EXPECT_EQ(content.Notice, notice);
}

TEST_F(OverlayTextTest, F3AddsTheLegendOfItsLayersInTheirColoursGreyWhileOff) {
    state.ShowDebugView = true;
    state.DebugLayers.Toggle(TDebugLayer::Joints);
    const std::vector<TOverlayRun> legend = OverlayContent(state, figures, {}).Legend;
    ASSERT_EQ(legend.size(), 1 + DebugLayerCount);
    EXPECT_EQ(legend[1].Text, "1 contacts");
    EXPECT_EQ(legend[1].Colour, 0xFF261Au) << "the contacts' red";
    EXPECT_EQ(legend[2].Text, "2 joints (off)");
    EXPECT_EQ(legend[3].Text, "3 resting, lost");
    EXPECT_EQ(legend[4].Text, "4 bounding boxes (off)");
    EXPECT_EQ(legend[5].Text, "5 centres of mass (off)");
    EXPECT_EQ(legend[2].Colour, legend[4].Colour) << "off: grey";
}

TEST_F(OverlayTextTest, TheTimelineShowsTheHistorysSpanAndTheCursorInThe30Seconds) {
    // 15 s of entries, one every 60 sub-steps (a second); the cursor 6 s back.
    for (int second = 0; second < 15; ++second)
        state.History.Record(state.World, 60);
    for (int back = 0; back < 6; ++back)
        state.History.Back();
    const TOverlayBar bar = HistoryTimeline(state.History);
    EXPECT_NEAR(bar.FilledFrom, 0.5, 1e-6);
    EXPECT_EQ(bar.FilledTo, 1.0);
    EXPECT_NEAR(bar.Marker, 1.0 - 6.0 / 30.0, 1e-6);
}

// Back in the history the line says how far, as a time before the newest moment.
TEST_F(OverlayTextTest, PausedBackInTheHistorySaysHowFarWithAMinus) {
    const TCamera camera{{45, 45, 0}, -30, 640, 480};
    for (int frame = 0; frame < 30; ++frame) // 1.5 s in frames of 3 sub-steps
        ASSERT_EQ(AdvanceWorld(state, 3 * kNewtonSubStep, camera), 3);
    SetPaused(state, true);
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(HistoryBack(state));
    EXPECT_EQ(PausedLine(state),
              "Paused at -1.50 s - P runs, O steps, Left, Right, Home and End go through the history");
}

} // namespace
