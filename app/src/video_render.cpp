#include "app/video_render.h"

#include "app/overlay_text.h"
#include "app/recording_file.h"
#include "app/video_frames.h"
#include "app/video_timing.h"
#include "app/world_control.h"
#include "platform/file_read.h"
#include "platform/video_writer.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

// The replay's world and figures, torn down when the video is done whichever way.
struct TReplayedState {
    TProgramState State;
    ~TReplayedState() { TearDownScene(State); }
};

TRecording ReadRecording(const std::filesystem::path& path, std::size_t figureLimit) {
    TRecording recording;
    try {
        recording = ReadRecordingFile(path, figureLimit);
    } catch (const ERecordingFileError& error) {
        // As the window's program says it.
        throw EVideoInputError("cannot open \"" + error.Path().string() + "\": " + error.Reason());
    }
    if (recording.Frames.empty())
        throw EVideoInputError("\"" + path.string() +
                               "\" is a moment, not a recording: it has no frames to make a video "
                               "of");
    return recording;
}

// Applies what a replay step says of the recording as an input error; other errors go on.
template <typename F> auto AsInputError(const std::filesystem::path& path, F&& step) {
    try {
        return step();
    } catch (const std::invalid_argument& error) {
        throw EVideoInputError("cannot play \"" + path.string() + "\": " + error.what());
    } catch (const std::runtime_error& error) {
        throw EVideoInputError("cannot play \"" + path.string() + "\": " + error.what());
    }
}

} // namespace

TVideoSize VideoSizeFor(const TVideoArguments& arguments, const TRecording& recording) {
    if (arguments.Size)
        return *arguments.Size;
    const TCamera& window = recording.Start.Camera;
    const TVideoSize size{window.Width / 2 * 2, window.Height / 2 * 2};
    if (size.Width < 2 || size.Height < 2)
        throw EVideoInputError("\"" + arguments.Recording.string() + "\": its window was " +
                               std::to_string(window.Width) + " x " +
                               std::to_string(window.Height) +
                               ", too small for a video: give one with --size");
    return size;
}

TRenderedVideo RenderVideo(const TVideoArguments& arguments, const TVideoProgress& progress,
                           const std::atomic<bool>& stop) {
    const TRecording recording = ReadRecording(arguments.Recording, arguments.RagDollLimit);
    const TVideoSize size = VideoSizeFor(arguments, recording);
    std::vector<double> starts;
    for (const TRecordedFrame& frame : recording.Frames)
        starts.push_back(frame.WallSeconds);
    const std::vector<float> frameRates = RecordedFrameRates(starts);
    const std::int64_t total = VideoFrameCount(starts, arguments.FramesPerSecond);
    // The name is checked before the drawing starts; the file made once it has.
    try {
        VideoKindFor(arguments.Output);
    } catch (const EInOutError& error) {
        throw EVideoInputError(error.what());
    }

    TReplayedState replayed;
    TProgramState& state = replayed.State;
    state.RagDollLimit = arguments.RagDollLimit;
    TOffscreenFrames frames(state, size.Width, size.Height);
    TReplay replay(recording);
    AsInputError(arguments.Recording, [&] {
        replay.Start(state);
        return 0;
    });
    std::optional<TVideoWriter> writer;
    try {
        writer.emplace(arguments.Output, size.Width, size.Height, arguments.FramesPerSecond);
    } catch (const EInOutError& error) {
        throw EVideoInputError(error.what());
    }

    std::int64_t done = 0;
    while (!replay.AtEnd()) {
        const std::size_t shown = replay.FramesApplied();
        AsInputError(arguments.Recording, [&] { return replay.NextFrame(state); });
        // Every video frame whose moment falls before the next recorded frame began shows this
        // one (drawn once: a window that drew slowly gives the video the same picture again); the
        // last recorded frame takes the rest.
        const double next =
            shown + 1 < starts.size() ? starts[shown + 1] : std::numeric_limits<double>::infinity();
        std::vector<std::uint8_t> picture;
        while (done < total && VideoFrameTime(done, arguments.FramesPerSecond) < next) {
            if (stop.load())
                throw EVideoStopped();
            if (picture.empty()) {
                const TOverlayContent content = OverlayContent(state, {}, {});
                picture = frames.Draw(frameRates[shown], arguments.Overlay ? &content : nullptr);
            }
            writer->AddFrame(picture);
            ++done;
            if (progress)
                progress(done, total);
        }
    }
    const TReplay::TOutcome outcome =
        AsInputError(arguments.Recording, [&] { return replay.Finish(state); });
    return {writer->Finish(), done, size, outcome};
}
