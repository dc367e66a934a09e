/*
 * Relates the uneven start times of recorded frames to the even beat of a video: how many video
 * frames there are, when each falls, which recorded frame is showing then, and what frame rate the
 * window would have shown. Start times are in seconds and must not decrease.
 */
#include "app/video_timing.h"

#include "app/program_constants.h"

#include <algorithm>
#include <cmath>

std::int64_t VideoFrameCount(std::span<const double> frameStarts, std::int32_t framesPerSecond) {
    if (frameStarts.empty() || frameStarts.back() < 0)
        return frameStarts.empty() ? 0 : 1;
    // The frames k with VideoFrameTime(k) no later than the last start, counted with the same
    // division that times them: the product below may round either way.
    const double last = frameStarts.back();
    // A first guess that the two loops correct by a frame where rounding misled it. With a last
    // start of 1.0 at 30 a second, frame 30 falls exactly on it, which makes 31 frames counting
    // frame 0.
    auto lastFrame = static_cast<std::int64_t>(std::floor(last * framesPerSecond));
    while (lastFrame > 0 && VideoFrameTime(lastFrame, framesPerSecond) > last)
        --lastFrame;
    while (VideoFrameTime(lastFrame + 1, framesPerSecond) <= last)
        ++lastFrame;
    return lastFrame + 1;
}

double VideoFrameTime(std::int64_t frame, std::int32_t framesPerSecond) {
    return static_cast<double>(frame) / framesPerSecond;
}

// The last frame begun at or before the given time: with starts 0, 0.5 and 1, time 0.5 gives frame
// 1. A time before the first start gives 0, as does an empty list.
std::size_t RecordedFrameAt(std::span<const double> frameStarts, double seconds) {
    const auto after = std::upper_bound(frameStarts.begin(), frameStarts.end(), seconds);
    return after == frameStarts.begin() ? 0
                                        : static_cast<std::size_t>(after - frameStarts.begin()) - 1;
}

std::vector<float> RecordedFrameRates(std::span<const double> frameStarts) {
    constexpr double period = FrameRatePeriodMs / 1000.0;
    std::vector<float> rates(frameStarts.size(), 0.0f);
    if (frameStarts.size() < 2)
        return rates;
    float shown = 0.0f;
    bool periodEnded = false;
    std::size_t periodStart = 0;
    for (std::size_t i = 1; i < frameStarts.size(); ++i) {
        // Frame i begins as frame i - 1 ends: the window worked its figure out then.
        const double elapsed = frameStarts[i] - frameStarts[periodStart];
        if (elapsed >= period) {
            shown = static_cast<float>(static_cast<double>(i - periodStart) / elapsed);
            // The frames before the first figure was worked out take that figure too, instead of
            // 0.
            if (!periodEnded)
                std::fill(rates.begin(), rates.begin() + static_cast<std::ptrdiff_t>(i), shown);
            periodEnded = true;
            periodStart = i;
        }
        rates[i] = shown;
    }
    // Too short for even one period: every frame gets the average. Four frames over 0.15 seconds
    // are three intervals, so 20 a second.
    if (!periodEnded) {
        const double length = frameStarts.back() - frameStarts.front();
        const float whole =
            length > 0 ? static_cast<float>(static_cast<double>(frameStarts.size() - 1) / length)
                       : 0.0f;
        std::fill(rates.begin(), rates.end(), whole);
    }
    return rates;
}
