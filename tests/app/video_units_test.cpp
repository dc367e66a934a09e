// A video's pieces that need no GL: its frames' moments in the recording, the frame rate the
// window showed, the progress line and the command line.
#include "app/video_arguments.h"
#include "app/video_progress.h"
#include "app/video_render.h"
#include "app/video_timing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Frame starts every 1 / rate seconds, count of them, from 0.
std::vector<double> Starts(double rate, int count) {
    // Each start is divided out afresh rather than summed, so rounding does not build up: the last
    // of Starts(10, 31) is 30 / 10 = 3.0 exactly, which the boundary case below depends on.
    std::vector<double> starts;
    for (int i = 0; i < count; ++i)
        starts.push_back(i / rate);
    return starts;
}

// Gives the parser's message, or "no error" when the arguments were accepted, so a case that
// wrongly parses shows up as a plain text mismatch. Only EVideoUsageError is caught; an exception
// of another type leaves this helper and fails the test.
std::string UsageErrorOf(std::vector<const char*> arguments) {
    try {
        ParseVideoArguments(arguments);
    } catch (const EVideoUsageError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// The count is the number of moments k / rate from 0 up to and including the last recorded start,
// not the recording's length times the rate. For 60 Hz into 10 a second the last start is 179 / 60
// = 2.983 s, so k runs from 0 to 29: 30 frames. At 7 Hz it is 20 / 7 = 2.857 s, 171.4 periods of 1
// / 60 s, so 172 frames. A start exactly on a moment counts: 3.0 s at 10 a second gives 31. No
// starts give 0 frames rather than 1.
TEST(VideoTiming, OneFrameEveryPeriodUpToTheLastRecordedFrame) {
    const struct {
        const char* what;
        std::vector<double> starts;
        std::int32_t rate;
        std::int64_t frames;
    } cases[] = {
        {"nothing recorded", {}, 60, 0},
        {"one frame", {0}, 60, 1},
        {"3 s at 60 Hz into 10 a second", Starts(60, 180), 10, 30},
        {"3 s at 60 Hz into 60 a second", Starts(60, 180), 60, 180},
        {"a last frame exactly on a video frame's moment", Starts(10, 31), 10, 31},
        {"3 s at 7 Hz into 60 a second", Starts(7, 21), 60, 172}, // last start 20/7 s
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoFrameCount(c.starts, c.rate), c.frames) << c.what;
}

// The frame shown is the last one that started at or before the moment, so a start belongs to its
// own frame: 0.0999 s still shows frame 0 and 0.1 s shows frame 1. Moments before the first start
// or after the last are held to the first and last index, which keeps the result usable as an
// index into the recorded frames.
TEST(VideoTiming, EachVideoFrameShowsTheRecordedFrameOnTheScreenThen) {
    const std::vector<double> starts = {0, 0.1, 0.35, 1.0};
    const struct {
        double seconds;
        std::size_t frame;
    } cases[] = {{-1, 0}, {0, 0}, {0.0999, 0}, {0.1, 1}, {0.34, 1}, {0.5, 2}, {1.0, 3}, {9, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(RecordedFrameAt(starts, c.seconds), c.frame) << c.seconds;

    // A window that drew 4 frames a second: at 10 a second the video shows each for 2 or 3
    // frames, and still runs 1 s of the recording in 1 s.
    const std::vector<double> slow = Starts(4, 5);
    // The starts are 0, 0.25, 0.5, 0.75 and 1.0 s, so the video has 11 frames, at 0 to 1.0 s.
    // Frame 0 covers 0, 0.1 and 0.2 s, frame 1 covers 0.3 and 0.4 s, and the last frame is seen
    // once, at its own start.
    std::vector<std::size_t> shown;
    for (std::int64_t k = 0; k < VideoFrameCount(slow, 10); ++k)
        shown.push_back(RecordedFrameAt(slow, VideoFrameTime(k, 10)));
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4}));
}

// One rate comes back for each start, in the same order, so an index into the rates is a recorded
// frame's index. The first frames, before a full period has been measured, carry the first
// measured figure instead of 0.
TEST(VideoTiming, TheFrameRateIsTheOneTheWindowShowed) {
    // 50 frames a second throughout: 50 from the first frame on.
    for (float rate : RecordedFrameRates(Starts(50, 100)))
        EXPECT_NEAR(rate, 50.0f, 0.01f);
    // 60 a second for 1 s, then 20: the figure follows once a period has passed.
    std::vector<double> changing = Starts(60, 60);
    // The first slow frame starts at 1.0 s, 1 / 60 s after the last fast one at 59 / 60 s, so only
    // the spacing after it changes. Index 59 is the last fast frame and must still read 60.
    for (int i = 0; i < 20; ++i)
        changing.push_back(1.0 + i / 20.0);
    const std::vector<float> rates = RecordedFrameRates(changing);
    EXPECT_NEAR(rates.front(), 60.0f, 0.01f);
    EXPECT_NEAR(rates[59], 60.0f, 0.01f);
    EXPECT_NEAR(rates.back(), 20.0f, 0.01f);
    // Shorter than a period: the frames over the length. One frame: no rate to tell.
    for (float rate : RecordedFrameRates(std::vector<double>{0, 0.1, 0.2}))
        EXPECT_NEAR(rate, 10.0f, 0.01f);
    // A single start has no length to divide by, so its rate is exactly 0 and not infinite or
    // undefined.
    EXPECT_EQ(RecordedFrameRates(std::vector<double>{0.0}), std::vector<float>{0.0f});
}

// The bar has 30 places and the count is padded to the total's width, so the line keeps its layout
// as the count grows. The time left is the elapsed time scaled by what remains: 10 of 300 in 2 s
// gives 2 * 290 / 10 = 58 s. With nothing done there is no pace to scale, hence the dashes. Hours
// appear once needed (4000 s is 1:06:40), and a count above the total is shown as the total.
TEST(VideoProgress, TheBarTheCountAndTheTimes) {
    const struct {
        std::int64_t done, total;
        double elapsed;
        const char* line;
    } cases[] = {
        {0, 300, 0, "[..............................]    0/300 frames  0:00 elapsed  --:-- left"},
        {150, 300, 5, "[###############...............]  150/300 frames  0:05 elapsed  0:05 left"},
        {10, 300, 2, "[#.............................]   10/300 frames  0:02 elapsed  0:58 left"},
        {300, 300, 4000,
         "[##############################]  300/300 frames  1:06:40 elapsed  0:00 left"},
        {400, 300, 1, "[##############################]  300/300 frames  0:01 elapsed  0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoProgressLine(c.done, c.total, c.elapsed), c.line);
}

TEST(VideoArguments, TheVideoTheRecordingAndTheOptionsInAnyOrder) {
    EXPECT_TRUE(AsksForVideo(std::vector<const char*>{"--video", "out.mp4", "a.vorrix"}));
    EXPECT_FALSE(AsksForVideo(std::vector<const char*>{"a.vorrix"}));
    EXPECT_FALSE(AsksForVideo(std::vector<const char*>{}));

    // The values not given are the defaults. An unset Size is meaningful: it tells VideoSizeFor to
    // take the recording's own window.
    const TVideoArguments plain =
        ParseVideoArguments(std::vector<const char*>{"--video", "out.mp4", "a.vorrix"});
    EXPECT_EQ(plain.Output, "out.mp4");
    EXPECT_EQ(plain.Recording, "a.vorrix");
    EXPECT_FALSE(plain.Size);
    EXPECT_EQ(plain.FramesPerSecond, 60);
    EXPECT_TRUE(plain.Overlay);
    EXPECT_EQ(plain.RagDollLimit, 100u);

    // The recording stands between options here, and --no-overlay comes right before --size: it
    // takes no value, so --size must still be read as an option of its own.
    const TVideoArguments all = ParseVideoArguments(
        std::vector<const char*>{"--video", "out.webm", "--fps", "24", "a.vorrix", "--no-overlay",
                                 "--size", "1920x1080", "--limit", "300"});
    EXPECT_EQ(all.Output, "out.webm");
    EXPECT_EQ(all.Recording, "a.vorrix");
    ASSERT_TRUE(all.Size);
    EXPECT_EQ(all.Size->Width, 1920);
    EXPECT_EQ(all.Size->Height, 1080);
    EXPECT_EQ(all.FramesPerSecond, 24);
    EXPECT_FALSE(all.Overlay);
    EXPECT_EQ(all.RagDollLimit, 300u);
}

TEST(VideoArguments, WhatDoesNotSayWhichVideoIsToldInOneLine) {
    // The refused text is quoted back as it was typed, so the cases append it to these shared
    // beginnings. They sit just outside the rules: 641 is odd, 8194 is even but past 8192,
    // 640x480px has text after a valid size, and 0 and 1001 are next to the ends of the range for
    // --fps.
    const std::string sizes =
        "--size wants WIDTHxHEIGHT, two even numbers from 2 to 8192 (such as 1920x1080), not ";
    const std::string rates = "--fps wants a whole number of frames a second from 1 to 1000, not ";
    const struct {
        std::vector<const char*> arguments;
        std::string message;
    } cases[] = {
        {{"--video"}, "--video wants the video's name and the recording to make it of"},
        {{"--video", "out.mp4"}, "--video wants the recording to make \"out.mp4\" of"},
        {{"--video", "out.mp4", "a.vorrix", "b.vorrix"},
         "unexpected argument \"b.vorrix\": a video is made of one recording"},
        {{"--video", "out.mp4", "a.vorrix", "--speed", "2"},
         "unexpected option \"--speed\" for a video"},
        {{"--video", "out.mp4", "a.vorrix", "--size"}, "--size wants a value after it"},
        {{"--video", "out.mp4", "a.vorrix", "--size", "1920"}, sizes + "\"1920\""},
        {{"--video", "out.mp4", "a.vorrix", "--size", "641x480"}, sizes + "\"641x480\""},
        {{"--video", "out.mp4", "a.vorrix", "--size", "0x0"}, sizes + "\"0x0\""},
        {{"--video", "out.mp4", "a.vorrix", "--size", "8194x480"}, sizes + "\"8194x480\""},
        {{"--video", "out.mp4", "a.vorrix", "--size", "640x480px"}, sizes + "\"640x480px\""},
        {{"--video", "out.mp4", "a.vorrix", "--fps", "0"}, rates + "\"0\""},
        {{"--video", "out.mp4", "a.vorrix", "--fps", "29.97"}, rates + "\"29.97\""},
        {{"--video", "out.mp4", "a.vorrix", "--fps", "1001"}, rates + "\"1001\""},
        {{"--video", "out.mp4", "a.vorrix", "--limit", "1001"},
         "--limit wants a whole number of figures from 1 to 1000, not \"1001\""},
        {{"--video", "out.mp4", "a.vorrix", "--limit", "0"},
         "--limit wants a whole number of figures from 1 to 1000, not \"0\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageErrorOf(c.arguments), c.message);
}

TEST(VideoArguments, TheSizeIsTheRecordingsWindowRoundedDownToEvenUnlessGiven) {
    // Only the window's width and height in the start camera differ between these recordings; no
    // frames are needed to settle a size.
    const auto recordedAt = [](std::int32_t width, std::int32_t height) {
        TRecording recording;
        recording.Start.Camera = {{45, 45, 0}, -30, width, height};
        return recording;
    };
    TVideoArguments arguments;
    arguments.Recording = "a.vorrix";
    const struct {
        std::int32_t width, height, videoWidth, videoHeight;
    } cases[] = {{640, 480, 640, 480}, {641, 481, 640, 480}, {1921, 1080, 1920, 1080}};
    for (const auto& c : cases) {
        const TVideoSize size = VideoSizeFor(arguments, recordedAt(c.width, c.height));
        EXPECT_EQ(size.Width, c.videoWidth) << c.width;
        EXPECT_EQ(size.Height, c.videoHeight) << c.height;
    }
    // A width of 1 rounds down to 0, which no video can have. The message must name the recorded 1
    // x 480, not the rounded size. ADD_FAILURE is needed because without an exception the check in
    // the handler would not run and the test would pass.
    try {
        VideoSizeFor(arguments, recordedAt(1, 480));
        ADD_FAILURE() << "a window 1 pixel wide makes no video";
    } catch (const EVideoInputError& error) {
        EXPECT_STREQ(error.what(), "\"a.vorrix\": its window was 1 x 480, too small for a video: "
                                   "give one with --size");
    }
    // A size that was given wins over the window and is taken unchanged, even for a recording
    // whose own sides are odd.
    arguments.Size = TVideoSize{1920, 1080};
    const TVideoSize given = VideoSizeFor(arguments, recordedAt(641, 481));
    EXPECT_EQ(given.Width, 1920);
    EXPECT_EQ(given.Height, 1080);
}
