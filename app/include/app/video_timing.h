// When a video's frames fall in a recording: at a fixed rate from the moment the recording
// began, each showing the recorded frame that was on the screen at that moment, so that the
// video runs at the speed the user saw, however fast or slowly the window drew. And the
// frame-rate figure the window showed at each recorded frame, for the video's overlay.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// How many frames a video at framesPerSecond (positive) has for recorded frames that began at
// frameStarts (seconds since the recording began, ascending): one every 1 / framesPerSecond
// from 0 up to and including the last frame's start. 0 for no frames.
std::int64_t VideoFrameCount(std::span<const double> frameStarts, std::int32_t framesPerSecond);

// The moment video frame `frame` shows: frame / framesPerSecond seconds after the recording began.
double VideoFrameTime(std::int64_t frame, std::int32_t framesPerSecond);

// The recorded frame on the screen at time seconds: the last one to begin by then (the first
// one for a time before it).
std::size_t RecordedFrameAt(std::span<const double> frameStarts, double seconds);

// The frame-rate figure at each recorded frame, worked out as the frame loop does: the frames
// drawn over the time they took, again once FrameRatePeriodMs have passed since the last time.
// Before the first period of the recording ends, the first period's figure; with no period
// complete, the frames over the recording's length (0 for fewer than two frames).
std::vector<float> RecordedFrameRates(std::span<const double> frameStarts);
