// Videos of recordings, made without any display: a 3-second recording rendered at 320 x 240 and
// 10 frames a second reads back through FFmpeg as 30 frames of 320 x 240, each the picture the
// window drew at that moment of the recording (the first one the first recorded picture); the
// program itself does it from the command line; Ctrl+C stops it with nothing left behind;
// recordings and names it cannot use are told in one line.
#include "app/overlay_text.h"
#include "app/recording_file.h"
#include "app/session_recorder.h"
#include "app/video_command.h"
#include "app/video_frames.h"
#include "app/video_render.h"
#include "app/video_timing.h"
#include "app/world_control.h"
#include "physics/uniform_random.h"
#include "video_probe.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const TCamera kCamera{{45, 45, 0}, -30, 320, 240};

struct TState : TProgramState {
    TState() { ResetScene(*this); }
    ~TState() { TearDownScene(*this); }
};

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class VideoRenderTest : public ::testing::Test {
protected:
    // Recorded once for every test: 3 s of a window of 320 x 240 drawing 60 frames a second,
    // with drops and a camera turning 1 degree a frame, and the picture the window drew at every
    // sixth frame (the moments of a video at 10 frames a second).
    static void SetUpTestSuite() {
        // Whatever the test runner has, the videos are made as on a machine without a display.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        std::filesystem::current_path(VORRIX_SOURCE_DIR); // the textures
        std::filesystem::create_directories(folder_);
        ResetUniformRandom();
        TState live;
        live.CameraRotation = kCamera.Rotation;
        live.CameraZoom = kCamera.Zoom;
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
        for (int i = 0; i < 60; ++i)
            AdvanceWorld(live, kNewtonSubStep, kCamera);
        TOffscreenFrames window(live, kCamera.Width, kCamera.Height);
        TSessionRecorder recorder(live, kCamera, folder_, "three-seconds");
        TCamera camera = kCamera;
        std::vector<double> starts;
        for (int frame = 0; frame < 180; ++frame)
            starts.push_back(frame / 60.0);
        const std::vector<float> frameRates = RecordedFrameRates(starts);
        for (int frame = 0; frame < 180; ++frame) {
            recorder.BeginFrame(starts[frame], camera);
            if (frame % 6 == 0) {
                const TOverlayContent content = OverlayContent(live, {}, {});
                pictures_.push_back(window.Draw(frameRates[frame], &content));
            }
            if (frame == 0)
                worldAlone_ = window.Draw(frameRates[frame], nullptr);
            AdvanceWorld(live, kNewtonSubStep, camera);
            recorder.EndFrame();
            if (frame % 45 == 20)
                ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
            camera.Rotation.y += 1.0f;
            live.CameraRotation = camera.Rotation;
        }
        recording_ = recorder.Stop(3.0, camera);
        RecordSlowWindow();
    }

    // 2 s of a window that drew 5 frames a second, the camera turning 10 degrees a frame, and
    // the picture of each frame.
    static void RecordSlowWindow() {
        TState live;
        TOffscreenFrames window(live, kCamera.Width, kCamera.Height);
        TCamera camera = kCamera;
        live.CameraRotation = camera.Rotation;
        live.CameraZoom = camera.Zoom;
        TSessionRecorder recorder(live, camera, folder_, "slow");
        std::vector<double> starts;
        for (int frame = 0; frame < 10; ++frame)
            starts.push_back(frame / 5.0);
        const std::vector<float> frameRates = RecordedFrameRates(starts);
        for (int frame = 0; frame < 10; ++frame) {
            recorder.BeginFrame(starts[frame], camera);
            const TOverlayContent content = OverlayContent(live, {}, {});
            slowPictures_.push_back(window.Draw(frameRates[frame], &content));
            AdvanceWorld(live, 12 * kNewtonSubStep, camera);
            recorder.EndFrame();
            camera.Rotation.y += 10.0f;
            live.CameraRotation = camera.Rotation;
        }
        slowRecording_ = recorder.Stop(2.0, camera);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    ~VideoRenderTest() override {
        for (const std::string& name : Names(folder_))
            if (folder_ / name != recording_ && folder_ / name != slowRecording_)
                std::filesystem::remove(folder_ / name);
    }

    // The names in the folder besides the two recordings.
    static std::vector<std::string> Made() {
        std::vector<std::string> made;
        for (const std::string& name : Names(folder_))
            if (folder_ / name != recording_ && folder_ / name != slowRecording_)
                made.push_back(name);
        return made;
    }

    TVideoArguments Arguments(const std::string& video) const {
        TVideoArguments arguments;
        arguments.Output = folder_ / video;
        arguments.Recording = recording_;
        arguments.FramesPerSecond = 10;
        return arguments;
    }

    static std::string InputErrorOf(const TVideoArguments& arguments) {
        const std::atomic<bool> stop{false};
        try {
            RenderVideo(arguments, {}, stop);
        } catch (const EVideoInputError& error) {
            return error.what();
        }
        return "no error";
    }

    static inline const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("vorrix-video-test-" + std::to_string(::getpid()));
    static inline std::filesystem::path recording_;
    static inline std::vector<std::vector<std::uint8_t>> pictures_;
    static inline std::vector<std::uint8_t> worldAlone_; // the first frame without the overlay
    static inline std::filesystem::path slowRecording_;
    static inline std::vector<std::vector<std::uint8_t>> slowPictures_;
};

// The program's video as FFmpeg reads it: 30 frames of 320 x 240 at 10 a second, each the
// recorded picture of its moment within the encoder's loss.
void ExpectTheThreeSecondVideo(const std::filesystem::path& path,
                               const std::vector<std::vector<std::uint8_t>>& pictures) {
    const TProbedVideo video = ProbeVideo(path);
    EXPECT_EQ(video.Codec, "h264");
    EXPECT_EQ(video.Width, 320);
    EXPECT_EQ(video.Height, 240);
    EXPECT_DOUBLE_EQ(video.FramesPerSecond, 10.0);
    EXPECT_EQ(video.StreamFrames, 30);
    EXPECT_EQ(video.DecodedFrames, 30);
    ASSERT_EQ(video.Frames.size(), pictures.size());
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const TPictureDifference d = DifferenceOf(video.Frames[k], pictures[k]);
        EXPECT_LT(d.Mean, 3.0) << "frame " << k;
        EXPECT_LT(d.FarShare, 0.002) << "frame " << k;
    }
}

} // namespace

TEST_F(VideoRenderTest, AThreeSecondRecordingAtTenFramesASecondIsThirtyFramesOfItsWindowSize) {
    std::vector<std::int64_t> told;
    const std::atomic<bool> stop{false};
    const TRenderedVideo video = RenderVideo(
        Arguments("three-seconds.mp4"),
        [&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 30);
            told.push_back(done);
        },
        stop);
    EXPECT_EQ(video.Path, folder_ / "three-seconds.mp4");
    EXPECT_EQ(video.Frames, 30);
    EXPECT_EQ(video.Size.Width, 320);
    EXPECT_EQ(video.Size.Height, 240);
    EXPECT_EQ(video.Outcome, TReplay::TOutcome::Exact);
    EXPECT_EQ(told.size(), 30u);
    EXPECT_EQ(told.back(), 30);
    ExpectTheThreeSecondVideo(video.Path, pictures_);
}

TEST_F(VideoRenderTest, AWindowThatDrewSlowlyGivesEachPictureForAsLongAsItWasShown) {
    TVideoArguments arguments = Arguments("slow.mp4");
    arguments.Recording = slowRecording_;
    const std::atomic<bool> stop{false};
    const TProbedVideo video = ProbeVideo(RenderVideo(arguments, {}, stop).Path);
    // 10 frames at 5 a second, the last at 1.8 s: 19 video frames at 10 a second.
    ASSERT_EQ(video.Frames.size(), 19u);
    for (std::size_t k = 0; k < video.Frames.size(); ++k) {
        const TPictureDifference d = DifferenceOf(video.Frames[k], slowPictures_[k / 2]);
        EXPECT_LT(d.Mean, 3.0) << "frame " << k;
        EXPECT_LT(d.FarShare, 0.002) << "frame " << k;
    }
}

TEST_F(VideoRenderTest, WithoutTheOverlayTheVideoIsTheWorldAlone) {
    TVideoArguments arguments = Arguments("world.webm");
    arguments.Overlay = false;
    const std::atomic<bool> stop{false};
    const TProbedVideo video = ProbeVideo(RenderVideo(arguments, {}, stop).Path);
    EXPECT_EQ(video.Codec, "vp9");
    ASSERT_EQ(video.Frames.size(), 30u);
    const TPictureDifference alone = DifferenceOf(video.Frames[0], worldAlone_);
    EXPECT_LT(alone.Mean, 3.0);
    EXPECT_LT(alone.FarShare, 0.002);
    EXPECT_GT(DifferenceOf(video.Frames[0], pictures_[0]).FarShare, 0.002)
        << "the texts and the logo are not there";
}

TEST_F(VideoRenderTest, AStoppedVideoLeavesNothingBehind) {
    std::atomic<bool> stop{false};
    const auto stopAfterFive = [&](std::int64_t done, std::int64_t) {
        if (done == 5)
            stop.store(true);
    };
    EXPECT_THROW(RenderVideo(Arguments("stopped.mp4"), stopAfterFive, stop), EVideoStopped);
    EXPECT_TRUE(Made().empty());
}

TEST_F(VideoRenderTest, RecordingsAndNamesItCannotUseAreToldInOneLineAndTouchNothing) {
    const std::filesystem::path notVorrix = folder_ / "not-vorrix.vorrix";
    std::ofstream(notVorrix) << "GIF89a and more";
    TState state;
    const std::filesystem::path moment =
        SaveMomentFile(folder_, "moment", TakeMoment(state, kCamera), BoneMatrixDigest(state));
    const std::filesystem::path taken = folder_ / "taken.mp4";
    std::ofstream(taken) << "mine";
    const std::vector<std::string> before = Names(folder_);

    const auto with = [&](std::filesystem::path recording, std::string video) {
        TVideoArguments arguments = Arguments(video);
        arguments.Recording = std::move(recording);
        return arguments;
    };
    const auto quoted = [](const std::filesystem::path& path) {
        return "\"" + path.string() + "\": ";
    };
    // The reader's own reason, as vorrix FILE says it.
    const auto cannotOpen = [&](const std::filesystem::path& path) {
        try {
            ReadRecordingFile(path);
        } catch (const ERecordingFileError& error) {
            return "cannot open " + quoted(path) + error.Reason();
        }
        return std::string("read");
    };
    const struct {
        TVideoArguments arguments;
        std::string message;
    } cases[] = {
        {with(folder_ / "missing.vorrix", "a.mp4"), cannotOpen(folder_ / "missing.vorrix")},
        {with(notVorrix, "a.mp4"), cannotOpen(notVorrix)},
        {with(moment, "a.mp4"), "\"" + moment.string() +
                                    "\" is a moment, not a recording: it has no frames to make a "
                                    "video of"},
        {with(recording_, "a.avi"),
         "Cannot write " + quoted(folder_ / "a.avi") +
             "videos are written as .mp4 (H.264) or .webm (VP9); the name ends in neither"},
        {with(recording_, "taken.mp4"),
         "Cannot write " + quoted(taken) + "a file of that name exists; it is left as it is"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputErrorOf(c.arguments), c.message);
    EXPECT_EQ(Names(folder_), before);
    std::ifstream mine(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");

    // On the command line: one line, status 2.
    std::ostringstream out, err;
    const std::string missing = (folder_ / "missing.vorrix").string();
    const char* arguments[] = {"--video", "b.mp4", missing.c_str()};
    EXPECT_EQ(RunVideoCommand(arguments, out, err), 2);
    EXPECT_EQ(err.str(), "vorrix: " + cannotOpen(missing) + "\n");
    EXPECT_EQ(out.str(), "");
}

// The program itself, with DISPLAY and WAYLAND_DISPLAY unset: the video, and Ctrl+C.
TEST_F(VideoRenderTest, TheProgramMakesTheVideoWithoutADisplayAndStopsCleanlyOnCtrlC) {
    const auto run = [&](std::vector<std::string> arguments, bool interrupt) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<char*> argv{const_cast<char*>(VORRIX_PROGRAM)};
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(VORRIX_PROGRAM, argv.data());
            ::_exit(127);
        }
        if (interrupt) {
            // Once it has started writing (its temporary file is there), Ctrl+C.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (Made().empty() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(child, SIGINT);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    };
    const std::string video = (folder_ / "program.mp4").string();
    EXPECT_EQ(run({"--video", video, recording_.string(), "--fps", "10"}, false), 0);
    ExpectTheThreeSecondVideo(video, pictures_);
    std::filesystem::remove(video);

    // At 60 a second and 1280 x 720 the video takes long enough to be stopped half-way.
    EXPECT_EQ(run({"--video", video, recording_.string(), "--size", "1280x720"}, true), 130);
    EXPECT_TRUE(Made().empty());
}
