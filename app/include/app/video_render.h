// A recording rendered into a video file without a window and without a display: replayed
// frame by frame into a program state of its own, drawn offscreen by the window's frame drawing
// at a fixed rate in the recording's wall-clock time (so the video runs at the speed the user
// saw it), and encoded (video_writer.h).
#pragma once

#include "app/replay.h"
#include "app/video_arguments.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>

// What the arguments name cannot be made into a video: a recording that cannot be read or
// played, a moment with no frames, a video name that cannot be written. what() is one line.
class EVideoInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The video was stopped on request before it was complete; nothing was left under its name.
class EVideoStopped : public std::runtime_error {
public:
    EVideoStopped() : std::runtime_error("stopped before the video was complete") {}
};

struct TRenderedVideo {
    std::filesystem::path Path;
    std::int64_t Frames = 0;
    TVideoSize Size;
    TReplay::TOutcome Outcome = TReplay::TOutcome::Exact; // how the replay ended
};

// Told after each frame is encoded: frames done of the total.
using TVideoProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// The video's size: the one asked for, else the recording's window size rounded down to even
// numbers (the encoders' 4:2:0 pictures need them).
TVideoSize VideoSizeFor(const TVideoArguments& arguments, const TRecording& recording);

// Renders arguments.Recording into arguments.Output. Checks everything it can before the first
// frame: EVideoInputError for a recording that cannot be read (the reader's reason), a moment
// without frames, a window size too small to make a video of, a video name that cannot be
// written (the writer's reason); also, mid-way, for a recording whose inputs cannot be played.
// stop is read before every frame: set, EVideoStopped. Errors of the offscreen GL, of the
// encoder and of the disk propagate as they are. Whatever the error, no file is left under the
// video's name or beside it.
TRenderedVideo RenderVideo(const TVideoArguments& arguments, const TVideoProgress& progress,
                           const std::atomic<bool>& stop);
