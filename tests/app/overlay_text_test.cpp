// What the frame loop adds to the overlay's six lines: nothing with every overlay off and the
// world running; the controls table with F1, the statistics with F2, a line while paused.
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
    EXPECT_TRUE(AddedOverlayText(state, figures, "").empty());
}

TEST_F(OverlayTextTest, F1AddsTheControlsTableBelowTheSixLines) {
    state.ShowHelp = true;
    const std::vector<TOverlayText> added = AddedOverlayText(state, figures, "");
    ASSERT_EQ(added.size(), 2u);
    ASSERT_EQ(added[0].Lines.size(), Controls.size());
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        EXPECT_EQ(added[0].Lines[i], Controls[i].Input);
        EXPECT_EQ(added[1].Lines[i], Controls[i].Action);
    }
    EXPECT_EQ(added[0].Y, added[1].Y) << "side by side";
    EXPECT_GT(added[1].X, added[0].X);
    EXPECT_GT(added[0].Y, 81) << "below the overlay's sixth line";
    // The last row stays above the bottom lines.
    EXPECT_LT(added[0].Y + static_cast<int>(Controls.size()) * OverlayLineHeight, 450);
}

TEST_F(OverlayTextTest, F2AddsTheStatistics) {
    state.ShowStatistics = true;
    state.TimeFactor.Halve();
    const std::vector<TOverlayText> added = AddedOverlayText(state, figures, "");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Lines, (std::vector<std::string>{
                                  "Physics: 1.50 ms/frame",
                                  "Drawing: 4.25 ms/frame",
                                  "Sub-steps: 2.50/frame",
                                  "Figures: 1 moving, 0 resting, 0 out",
                                  "Time factor: 5",
                                  "Running",
                                  "History: 0.0 s, 0.0 MB",
                                  "Physics stages, last second:",
                                  "  solveConstraints 24.1 ms/s",
                                  "  box_guard 1.7 ms/s",
                              }));
}

TEST_F(OverlayTextTest, PausedAddsALineAtTheBottomAndANoticeGoesBelowIt) {
    SetPaused(state, true);
    std::vector<TOverlayText> added = AddedOverlayText(state, figures, "");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Lines,
              (std::vector<std::string>{
                  "Paused - P runs, O steps, Left and Right go through the history"}));
    added = AddedOverlayText(state, figures, "Screenshot saved: /tmp/x.png");
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(added[0].Lines.size(), 2u);
    EXPECT_EQ(added[0].Lines[1], "Screenshot saved: /tmp/x.png");
    EXPECT_EQ(added[0].Y + OverlayLineHeight, 470) << "the notice on the last line";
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
              "Paused at -1.50 s - P runs, O steps, Left and Right go through the history");
}

} // namespace
