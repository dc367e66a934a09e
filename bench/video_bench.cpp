// Video render-rate benchmark: the frames of a video drawn offscreen, without a display, at
// 640 x 480 and 1920 x 1080, of 100 figures tumbling onto the boxes (the world advanced 1/60 s
// between frames, outside the timed part). Prints one line per size and phase:
//   video size=WxH phase=NAME fps=F ms_per_frame=M frames=K
// phase draw: the frame drawn with its overlay and read back as RGB; draw+h264 and draw+vp9:
// that picture also encoded into a video file (in the temporary folder, removed afterwards),
// which is what `vorrix --video` does for each frame besides replaying the recording. Then
// `vorrix --video`'s own rendering (RenderVideo) of a recorded session: 100 figures dropped as
// held Enter drops them (one every other frame of a window at 60 Hz), the camera turning, 6 s
// in all, into an H.264 video at 60 frames a second at each size:
//   video size=WxH phase=recording fps=F ms_per_frame=M frames=K
// (the replay's physics, the drawing and the encoding together: the video render rate).
//   build/bench/video_bench [frames per phase, default 120] [folder to keep the recording and
//   its videos in; the temporary folder, emptied afterwards, if not given]
#include "app/overlay_text.h"
#include "app/program_constants.h"
#include "app/session_recorder.h"
#include "app/video_frames.h"
#include "app/video_render.h"
#include "app/world_control.h"
#include "physics/uniform_random.h"
#include "platform/fp_env.h"
#include "platform/message_box.h"
#include "platform/video_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 10; // the driver builds its shaders and mipmaps first

using Clock = std::chrono::steady_clock;

struct TSize {
    std::int32_t Width, Height;
};

void RunPhase(TProgramState& state, TOffscreenFrames& frames, const char* name, int count,
              const std::optional<std::filesystem::path>& videoPath) {
    std::optional<TVideoWriter> writer;
    if (videoPath)
        writer.emplace(*videoPath, frames.Width(), frames.Height(), 60);
    const TCamera camera{state.CameraRotation, state.CameraZoom, frames.Width(), frames.Height()};
    double seconds = 0;
    for (int i = 0; i < kWarmUpFrames + count; ++i) {
        const auto start = Clock::now();
        const TOverlayContent content = OverlayContent(state, {}, {});
        const std::vector<std::uint8_t> picture = frames.Draw(60.0f, &content);
        if (writer)
            writer->AddFrame(picture);
        if (i >= kWarmUpFrames)
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        AdvanceWorld(state, kFrameStep, camera);
    }
    if (writer) {
        const auto start = Clock::now();
        std::filesystem::remove(writer->Finish()); // the encoder's last frames count too
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("video size=%dx%d phase=%s fps=%.1f ms_per_frame=%.2f frames=%d\n", frames.Width(),
                frames.Height(), name, count / seconds, 1000 * seconds / count, count);
    std::fflush(stdout);
}

// The session: a window of 640 x 480 at 60 Hz (its wall-clock time, not this machine's).
std::filesystem::path RecordSession(const std::filesystem::path& folder, const std::string& stem) {
    ResetUniformRandom();
    TProgramState live;
    ResetScene(live);
    TCamera camera{{45, 45, 0}, -30, 640, 480};
    live.CameraRotation = camera.Rotation;
    live.CameraZoom = camera.Zoom;
    std::filesystem::path path;
    {
        TSessionRecorder recorder(live, camera, folder, stem);
        constexpr int kFrames = 360;
        for (int frame = 0; frame < kFrames; ++frame) {
            recorder.BeginFrame(frame / 60.0, camera);
            AdvanceWorld(live, live.TimeFactor.Value() * kFrameStep / 10, camera);
            recorder.EndFrame();
            if (frame % 2 == 0 && live.RagDolls.size() < DefaultRagDollLimit)
                ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
            camera.Rotation.y += 0.1f;
            live.CameraRotation = camera.Rotation;
        }
        path = recorder.Stop(kFrames / 60.0, camera);
    }
    TearDownScene(live);
    return path;
}

void RenderRecording(const std::filesystem::path& recording, const std::filesystem::path& video,
                     TSize size) {
    TVideoArguments arguments;
    arguments.Output = video;
    arguments.Recording = recording;
    arguments.Size = TVideoSize{size.Width, size.Height};
    const std::atomic<bool> stop{false};
    const auto start = Clock::now();
    const TRenderedVideo rendered = RenderVideo(arguments, {}, stop);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("video size=%dx%d phase=recording fps=%.1f ms_per_frame=%.2f frames=%lld "
                "outcome=\"%s\"\n",
                size.Width, size.Height, static_cast<double>(rendered.Frames) / seconds,
                1000 * seconds / static_cast<double>(rendered.Frames),
                static_cast<long long>(rendered.Frames), ReplayOutcomeText(rendered.Outcome));
    std::fflush(stdout);
}

int Run(int frameCount, const std::optional<std::filesystem::path>& keepIn) {
    MaskFloatingPointExceptions();
    std::filesystem::current_path(VORRIX_SOURCE_DIR); // the data files resolve from there
    SetMessageBoxSink([](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    });
    const std::string stem = "vorrix-video-bench-" + std::to_string(::getpid());
    const std::filesystem::path folder =
        keepIn ? *keepIn : std::filesystem::temp_directory_path() / stem;
    std::filesystem::create_directories(folder);
    for (const TSize size : {TSize{640, 480}, TSize{1920, 1080}}) {
        ResetUniformRandom();
        TProgramState state;
        state.CameraRotation = {45, 45, 0};
        state.CameraZoom = -30;
        TOffscreenFrames frames(state, size.Width, size.Height);
        BuildScene(state, DefaultRagDollLimit);
        // Into the fall: most figures in the air, the first ones landing.
        for (int i = 0; i < 60; ++i)
            AdvanceWorld(state, kFrameStep, {state.CameraRotation, state.CameraZoom, 640, 480});
        RunPhase(state, frames, "draw", frameCount, std::nullopt);
        RunPhase(state, frames, "draw+h264", frameCount, folder / (stem + ".mp4"));
        RunPhase(state, frames, "draw+vp9", frameCount, folder / (stem + ".webm"));
        TearDownScene(state);
    }
    const std::filesystem::path recording = RecordSession(folder, "session");
    for (const TSize size : {TSize{640, 480}, TSize{1920, 1080}})
        RenderRecording(recording,
                        folder / ("session-" + std::to_string(size.Width) + "x" +
                                  std::to_string(size.Height) + ".mp4"),
                        size);
    if (!keepIn)
        std::filesystem::remove_all(folder);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 120,
                   argc > 2 ? std::optional<std::filesystem::path>(argv[2]) : std::nullopt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "video_bench: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
