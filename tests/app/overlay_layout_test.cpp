// The overlay's added texts laid out in pixels: at every window size from 200 x 150 to full
// screen, with every block on, nothing overlaps, nothing runs under the logo or out of the
// window, every block is whole lines; and a notice wraps with its text first and its path
// shortened in the middle.
#include "app/controls.h"
#include "app/overlay_layout.h"
#include "app/overlay_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A font every character of which is 6 pixels wide, 10 up and 2 down from the baseline.
TFontMetrics FixedFont() {
    TFontMetrics font;
    font.Ascent = 10;
    font.Descent = 2;
    // With one width for every character, a text's width is 6 times its length, so the tests below
    // can give widths as character counts: 6 * 30 is room for exactly 30 characters.
    font.Advances.fill(6);
    return font;
}

// Built from the program's own Controls table, so a control added there is laid out and counted
// here without a change to the tests.
std::vector<TControlRow> AllControls() {
    std::vector<TControlRow> rows;
    for (const TControl& control : Controls)
        rows.push_back({std::string(control.Input), std::string(control.Action)});
    return rows;
}

// The longest of these has 29 characters, 174 pixels in the fixed font; that width decides what
// still fits to their right.
const std::vector<std::string> kOwnLines = {"62 FpS",
                                            "\"Enter\" - Spawn a new ragdoll",
                                            "\"Mousewheel\" - Zoom",
                                            "\"Left mouse + drag\" - Rotate",
                                            "\"Escape\" - Quit",
                                            "No. of ragdolls = 100/100"};

// Content for every block and the bar at once; the narrower tests copy single fields from it, so a
// change to a text here moves their figures too.
TOverlayContent EverythingOn() {
    TOverlayContent content;
    content.Mark = "REC 0:12 - F9 stops";
    content.Help = AllControls();
    content.Statistics = {"Physics: 1.50 ms/frame",  "Drawing: 4.25 ms/frame",
                          "Sub-steps: 2.50/frame",   "Figures: 100 moving, 0 resting, 0 out",
                          "Time factor: 10",         "Paused",
                          "History: 30.0 s, 63.9 MB"};
    // The runs go in with X 0. ExpectClearLayout wants each shown run inside its block's padding,
    // so the positions have to come from the layout.
    content.Legend = {
        {0, "1 contacts", 0xFF2619}, {0, "2 joints", 0x19FF33}, {0, "3 resting, lost", 0x3373FF}};
    content.Paused =
        "Paused at -12.50 s - P runs, O steps, Left, Right, Home and End go through the history";
    // The path has 345 characters, 2070 pixels in the fixed font: wider than even the 1920 window,
    // so in that font no size can show it whole.
    content.Notice = {"Screenshot not saved: No such file or directory",
                      "/home/someone/" + std::string(300, 'x') + "/vorrix-2027-01-03-01-02-03.png"};
    // The box goes in empty; placing it is the layout's work, and an empty one in the result fails
    // ExpectClearLayout.
    content.Timeline = TOverlayBar{{}, 0.2, 1.0, 0.6};
    return content;
}

// Every block and bar within the window, clear of the own lines, the logo and each other; the
// blocks whole lines, every run within its block.
void ExpectClearLayout(const TOverlayLayout& layout, std::int32_t width, std::int32_t height,
                       const TFontMetrics& font) {
    const TPixelRect window{0, 0, width, height};
    // Bars go in before blocks, so with a timeline "block 0" in a failure's trace is the bar and
    // "block 1" the first text block.
    std::vector<TPixelRect> ours;
    for (const TOverlayBar& bar : layout.Added.Bars)
        ours.push_back(bar.Box);
    for (const TOverlayBlock& block : layout.Added.Blocks) {
        ours.push_back(block.Box);
        const std::int32_t lineHeight = font.Ascent + font.Descent + OverlayLineGap;
        EXPECT_EQ(block.LineHeight, lineHeight);
        // A gap stands between lines but not after the last: three lines of the fixed font take 36
        // pixels, two gaps and the padding above and below.
        EXPECT_EQ(block.Box.Bottom - block.Box.Top,
                  2 * OverlayPadding + static_cast<std::int32_t>(block.Lines.size()) * lineHeight -
                      OverlayLineGap)
            << "whole lines";
        EXPECT_EQ(block.FirstBaseline, block.Box.Top + OverlayPadding + font.Ascent);
        for (const auto& line : block.Lines)
            for (const TOverlayRun& run : line) {
                EXPECT_GE(run.X, block.Box.Left + OverlayPadding) << run.Text;
                EXPECT_LE(run.X + font.TextWidth(run.Text), block.Box.Right - OverlayPadding)
                    << run.Text;
            }
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        // A box without area would show nothing, so being clear of the others would prove nothing
        // about it.
        EXPECT_FALSE(ours[i].Empty());
        EXPECT_TRUE(window.Contains(ours[i]));
        EXPECT_FALSE(ours[i].Overlaps(layout.OwnLines));
        EXPECT_FALSE(ours[i].Overlaps(layout.Logo));
        // Starting at i + 1 compares each pair once and never a box with itself.
        for (std::size_t j = i + 1; j < ours.size(); ++j)
            EXPECT_FALSE(ours[i].Overlaps(ours[j])) << "and block " << j;
    }
}

std::size_t LineCount(const TOverlayLayout& layout) {
    std::size_t lines = 0;
    for (const TOverlayBlock& block : layout.Added.Blocks)
        lines += block.Lines.size();
    return lines;
}

TEST(OverlayLayoutTest, AtEverySizeNothingOverlapsAndEveryBlockIsWholeLines) {
    const TFontMetrics fixed = FixedFont();
    const TFontMetrics real = MeasureFont("MS Sans Serif");
    const struct {
        std::int32_t width, height;
        // 0 means that the number is not checked: at those sizes blocks may be dropped, and only
        // the clear layout and at least one block are asked for.
        std::size_t blocks; // of the five (controls, statistics, legend, bottom) and the bar
    } sizes[] = {
        {200, 150, 0},  {333, 217, 0},   {451, 700, 5},   {640, 480, 5},
        {1200, 181, 0}, {1280, 1024, 5}, {1920, 1080, 5}, {160, 120, 0},
    };
    for (const TFontMetrics* font : {&fixed, &real})
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (font == &fixed ? " fixed font" : " real font"));
            const TOverlayLayout layout =
                LayOutOverlay(EverythingOn(), size.width, size.height, *font, kOwnLines);
            ExpectClearLayout(layout, size.width, size.height, *font);
            EXPECT_FALSE(layout.Added.Blocks.empty()) << "something shows";
            if (size.blocks > 0) {
                EXPECT_EQ(layout.Added.Blocks.size() + layout.Added.Bars.size(), size.blocks);
            }
        }
}

TEST(OverlayLayoutTest, AtTheDesignedSizeEveryControlShowsAndABlockThatDoesNotFitLosesWholeRows) {
    const TFontMetrics font = FixedFont();
    TOverlayContent help;
    help.Help = AllControls();
    const TOverlayLayout full = LayOutOverlay(help, 640, 480, font, kOwnLines);
    ASSERT_EQ(full.Added.Blocks.size(), 1u);
    std::size_t rowsSeen = 0;
    // A row whose action wraps takes several lines, but only its first holds two runs, so this
    // counts rows and not lines.
    for (const auto& line : full.Added.Blocks[0].Lines)
        rowsSeen += line.size() == 2; // input and first action line
    EXPECT_EQ(rowsSeen, Controls.size());
    EXPECT_GE(full.Added.Blocks[0].Box.Top, full.OwnLines.Bottom + OverlayGap);

    // Lower windows hold fewer rows; the first line of every row shown has its input.
    std::size_t before = LineCount(full);
    // The heights must go down: each layout has to have strictly fewer lines than the one before,
    // starting from the full table at 480.
    for (const std::int32_t height : {300, 200}) {
        const TOverlayLayout cut = LayOutOverlay(help, 640, height, font, kOwnLines);
        ExpectClearLayout(cut, 640, height, font);
        ASSERT_EQ(cut.Added.Blocks.size(), 1u);
        const auto& lines = cut.Added.Blocks[0].Lines;
        EXPECT_LT(lines.size(), before) << height;
        before = lines.size();
        // The table is cut from its end: the first line is still the first control's, input and
        // action together, and not the rest of a wrapped row.
        EXPECT_EQ(lines.front().size(), 2u);
        EXPECT_EQ(lines.front().front().Text, Controls.front().Input);
        EXPECT_LE(cut.Added.Blocks[0].Box.Bottom, height - OverlayMargin);
    }
}

TEST(OverlayLayoutTest, TheStatisticsGoBelowTheOwnLinesWhereTheTopRightIsTooNarrow) {
    const TFontMetrics font = FixedFont();
    TOverlayContent statistics;
    statistics.Statistics = EverythingOn().Statistics;
    const TOverlayLayout wide = LayOutOverlay(statistics, 640, 480, font, kOwnLines);
    ASSERT_EQ(wide.Added.Blocks.size(), 1u);
    EXPECT_EQ(wide.Added.Blocks[0].Box.Top, OverlayMargin);
    EXPECT_EQ(wide.Added.Blocks[0].Box.Right, 640 - OverlayMargin);
    // The longest statistics line has 37 characters, 222 pixels, and the own lines need 174. Side
    // by side that is 396 before margins and padding, which 640 has room for and 333 has not.
    const TOverlayLayout narrow = LayOutOverlay(statistics, 333, 400, font, kOwnLines);
    ASSERT_EQ(narrow.Added.Blocks.size(), 1u);
    EXPECT_EQ(narrow.Added.Blocks[0].Box.Top, narrow.OwnLines.Bottom + OverlayGap);
}

TEST(OverlayLayoutTest, ANoticeWrapsWithItsTextFirstAndItsPathShortenedInTheMiddle) {
    const TFontMetrics font = FixedFont(); // 6 pixels a character
    const TNotice notice{"Screenshot not saved: No such file or directory",
                         "/home/someone/" + std::string(100, 'x') + "/vorrix-1.png"};
    // At 50 characters the text with its colon takes 48, and the 127 of the path shrink to 24,
    // three dots and 23. At 30 the text breaks before "file", which would make 34, and the path
    // keeps 14 and 13. The path starts a line of its own in both, even after the short "file or
    // directory:".
    const struct {
        const char* what;
        std::int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a line for it all", 6 * 200, {notice.Sentence()}},
        {"the text on one line, the path shortened",
         6 * 50,
         {"Screenshot not saved: No such file or directory:",
          "/home/someone/xxxxxxxxxx...xxxxxxxxxx/vorrix-1.png"}},
        {"the text wrapped at spaces",
         6 * 30,
         {"Screenshot not saved: No such", "file or directory:", "/home/someone/.../vorrix-1.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = NoticeLines(notice, c.width, font);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines)
            EXPECT_LE(font.TextWidth(line), c.width) << line;
    }
    EXPECT_EQ(NoticeLines({"Screenshot saved", "/tmp/a.png"}, 600, font),
              std::vector<std::string>{"Screenshot saved: /tmp/a.png"});
    // An empty notice gives no line at all, not a lone separator.
    EXPECT_TRUE(NoticeLines({}, 600, font).empty());
    // A text that fits exactly stays as it is; one character less and the dots take three of the
    // nine places, leaving three at each end.
    EXPECT_EQ(ShortenInMiddle("abcdefghij", 6 * 10, font), "abcdefghij");
    EXPECT_EQ(ShortenInMiddle("abcdefghij", 6 * 9, font), "abc...hij");
}

TEST(OverlayLayoutTest, TheBottomBlockStaysLeftOfTheLogoAndAboveTheTimeline) {
    const TFontMetrics font = FixedFont();
    TOverlayContent content;
    content.Paused = EverythingOn().Paused;
    content.Notice = EverythingOn().Notice;
    // A default bar is enough to ask for the timeline: the test looks only at where its box lands.
    content.Timeline = TOverlayBar{};
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 1024}}) {
        const TOverlayLayout layout = LayOutOverlay(content, width, height, font, kOwnLines);
        ASSERT_EQ(layout.Added.Bars.size(), 1u);
        ASSERT_EQ(layout.Added.Blocks.size(), 1u);
        const TPixelRect bar = layout.Added.Bars[0].Box;
        const TOverlayBlock& text = layout.Added.Blocks[0];
        EXPECT_EQ(bar.Bottom, height - OverlayMargin);
        // The two are stacked from the window's lower edge: margin, bar, gap, text. The block's
        // bottom is therefore fixed, and more lines make it grow upwards.
        EXPECT_EQ(text.Box.Bottom, bar.Top - OverlayGap);
        EXPECT_LE(text.Box.Right, layout.Logo.Left - OverlayGap);
        // The notice comes last in the block, so its path is the last line; both its ends must
        // survive the shortening, since 1280 pixels hold at most 213 of its 345 characters.
        EXPECT_EQ(text.Lines.back().front().Text.substr(0, 14), "/home/someone/");
        EXPECT_EQ(text.Lines.back().front().Text.substr(text.Lines.back().front().Text.size() - 4),
                  ".png");
        EXPECT_EQ(text.Lines.front().front().Text.substr(0, 6), "Paused");
    }
    // A recording's mark stands above the paused line, in the same block.
    content.Mark = EverythingOn().Mark;
    const TOverlayLayout layout = LayOutOverlay(content, 640, 480, font, kOwnLines);
    ASSERT_EQ(layout.Added.Blocks.size(), 1u);
    const TOverlayBlock& text = layout.Added.Blocks[0];
    EXPECT_EQ(text.Lines.front().front().Text, "REC 0:12 - F9 stops");
    // The mark's 19 characters fit on one line, so the paused text begins at index 1.
    EXPECT_EQ(text.Lines[1].front().Text.substr(0, 6), "Paused");
}

} // namespace
