// What a recording costs: a 100-figure session recorded through the program's own inputs (a
// figure dropped every 0.1 s of wall-clock time, as a held Enter gives, until there are 100,
// then a figure held for 5 s and carried about, let go, the pile left to run), at 60 frames a
// second with each frame's step the time factor of 10 times 10 ms of drawing; then a 10-minute
// recording of such frames opened as `vorrix FILE` opens it. Prints:
//   session seconds=S frames=F bytes=B bytes_per_second=R bytes_per_frame=P moment_bytes=M
//   session frames_holding=H (frames with a held figure's target)
//   replay exact=yes|no ms=T
//   open minutes=10 frames=F bytes=B ms=T
#include "app/recording_file.h"
#include "app/replay.h"
#include "app/session_recorder.h"
#include "app/world_control.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kStep = 10 * 0.010f; // the time factor times the drawing time
constexpr double kSessionSeconds = 30;
constexpr double kDropEvery = 0.1;
constexpr double kGrabFrom = 12, kGrabUntil = 17;
const TCamera kCamera{{45, 45, 0}, -30, 640, 480};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A client pixel over a figure, searched on a grid.
std::optional<TPoint> FigurePixel(TProgramState& state) {
    for (std::int32_t y = 4; y < kCamera.Height; y += 8)
        for (std::int32_t x = 4; x < kCamera.Width; x += 8)
            if (PickRagDollBone(state.World, state.RagDolls, kCamera, {x, y}))
                return TPoint{x, y};
    return std::nullopt;
}

} // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vorrix-recording-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    TProgramState state;
    ResetScene(state);
    std::filesystem::path path;
    std::uint64_t momentBytes = 0;
    {
        TSessionRecorder recorder(state, kCamera, folder, "session");
        momentBytes = recorder.Bytes();
        double nextDrop = 0;
        std::optional<TPoint> held;
        int frame = 0;
        for (double wall = 0; wall < kSessionSeconds; wall = ++frame * kFrameSeconds) {
            if (wall >= nextDrop && state.RagDolls.size() < DefaultRagDollLimit) {
                ApplyWorldInput(state, {.Kind = TWorldInput::TKind::Drop});
                nextDrop += kDropEvery;
            }
            if (wall >= kGrabFrom && wall < kGrabUntil && !state.HeldFigure.Holding() && !held) {
                held = FigurePixel(state);
                if (held)
                    TakeFigure(state, kCamera, *held, false);
            }
            if (held && state.HeldFigure.Holding()) {
                // Round and round, 100 pixels across, once a second.
                const double turn = 2 * 3.14159265358979 * (wall - kGrabFrom);
                state.HeldFigure.MoveCursor({held->X + static_cast<int>(50 * std::sin(turn)),
                                             held->Y - 60 + static_cast<int>(50 * std::cos(turn))});
            }
            if (wall >= kGrabUntil)
                ReleaseFigure(state);
            recorder.BeginFrame(wall, kCamera);
            AdvanceWorld(state, kStep, kCamera);
            recorder.EndFrame();
        }
        path = recorder.Stop(kSessionSeconds, kCamera);
        const auto bytes = std::filesystem::file_size(path);
        std::printf("session seconds=%.0f frames=%zu figures=%zu bytes=%ju bytes_per_second=%.0f "
                    "bytes_per_frame=%.1f moment_bytes=%ju\n",
                    kSessionSeconds, recorder.FrameCount(), state.RagDolls.size(),
                    static_cast<std::uintmax_t>(bytes),
                    static_cast<double>(bytes - momentBytes) / kSessionSeconds,
                    static_cast<double>(bytes - momentBytes) /
                        static_cast<double>(recorder.FrameCount()),
                    static_cast<std::uintmax_t>(momentBytes));
    }
    const std::uint64_t liveDigest = BoneMatrixDigest(state);
    TearDownScene(state);

    TRecording session = ReadRecordingFile(path);
    std::size_t holding = 0;
    for (const TRecordedFrame& frame : session.Frames)
        holding += std::ranges::any_of(frame.Inputs, [](const TWorldInput& input) {
            return input.Kind == TWorldInput::TKind::Target;
        });
    std::printf("session frames_holding=%zu\n", holding);
    {
        TProgramState replayed;
        ResetScene(replayed);
        const auto start = std::chrono::steady_clock::now();
        TReplay replay(session);
        replay.Start(replayed);
        while (!replay.AtEnd())
            replay.NextFrame(replayed);
        const bool exact = replay.Finish(replayed) == TReplay::TOutcome::Exact &&
                           BoneMatrixDigest(replayed) == liveDigest;
        std::printf("replay exact=%s ms=%.0f\n", exact ? "yes" : "no", MsSince(start));
        TearDownScene(replayed);
    }

    // Ten minutes of such frames: the session's frames over and over, their times running on.
    constexpr double kMinutes = 10;
    const std::size_t frames = static_cast<std::size_t>(kMinutes * 60 / kFrameSeconds);
    std::filesystem::path longPath;
    {
        TRecordingWriter writer(folder, "ten-minutes", session.Start);
        for (std::size_t i = 0; i < frames; ++i) {
            TRecordedFrame frame = session.Frames[i % session.Frames.size()];
            frame.WallSeconds = static_cast<double>(i) * kFrameSeconds;
            writer.AddFrame(frame);
        }
        longPath = writer.Finish(0);
    }
    const auto start = std::chrono::steady_clock::now();
    const TRecording opened = ReadRecordingFile(longPath);
    const double ms = MsSince(start);
    std::printf("open minutes=%.0f frames=%zu bytes=%ju ms=%.1f\n", kMinutes, opened.Frames.size(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(longPath)), ms);
    std::filesystem::remove_all(folder);
    return 0;
}
