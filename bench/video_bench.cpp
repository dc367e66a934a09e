// Video render-rate benchmark: the frames of a video drawn offscreen, without a display, at
// 640 x 480 and 1920 x 1080, of 100 figures tumbling onto the boxes (the world advanced 1/60 s
// between frames, outside the timed part). Prints one line per size and phase:
//   video size=WxH phase=NAME fps=F ms_per_frame=M frames=K
// phase draw: the frame drawn with its overlay and read back as RGB; draw+h264 and draw+vp9:
// that picture also encoded into a video file (in the temporary folder, removed afterwards),
// which is what `vorrix --video` does for each frame besides replaying the recording.
//   build/bench/video_bench [frames per phase, default 120]
#include "app/program_constants.h"
#include "app/video_frames.h"
#include "app/world_control.h"
#include "physics/uniform_random.h"
#include "platform/fp_env.h"
#include "platform/message_box.h"
#include "platform/video_writer.h"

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
        const std::vector<std::uint8_t> picture = frames.Draw(TFrameOverlay{60.0f, {}});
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

int Run(int frameCount) {
    MaskFloatingPointExceptions();
    std::filesystem::current_path(VORRIX_SOURCE_DIR); // the data files resolve from there
    SetMessageBoxSink([](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    });
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string stem = "vorrix-video-bench-" + std::to_string(::getpid());
    for (const TSize size : {TSize{640, 480}, TSize{1920, 1080}}) {
        ResetUniformRandom();
        TProgramState state;
        state.CameraRotation = {45, 45, 0};
        state.CameraZoom = -30;
        TOffscreenFrames frames(state, size.Width, size.Height);
        BuildScene(state, MaxRagDolls);
        // Into the fall: most figures in the air, the first ones landing.
        for (int i = 0; i < 60; ++i)
            AdvanceWorld(state, kFrameStep, {state.CameraRotation, state.CameraZoom, 640, 480});
        RunPhase(state, frames, "draw", frameCount, std::nullopt);
        RunPhase(state, frames, "draw+h264", frameCount, folder / (stem + ".mp4"));
        RunPhase(state, frames, "draw+vp9", frameCount, folder / (stem + ".webm"));
        TearDownScene(state);
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 120);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "video_bench: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
