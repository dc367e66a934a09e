/*
 * Builds the one-line text of a video's progress: bar, frame count, time elapsed and an estimate
 * of the time left.
 */
#include "app/video_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t kBarWidth = 30;

std::string Duration(double seconds) {
    // Rounded before it is split, so 59.6 seconds become 1:00 and not 0:60; 3725 seconds give
    // 1:02:05.
    const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

std::string VideoProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds) {
    total = std::max<std::int64_t>(total, 0);
    done = std::clamp<std::int64_t>(done, 0, total);
    // Whole cells only, rounded down: 15 of 60 frames fill 7 of 30. Nothing to do counts as a full
    // bar.
    const std::int64_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
    // Assumes the remaining frames take as long as those so far: 20 of 60 done in 10 seconds
    // leaves 0:20.
    const std::string left = done == 0 ? "--:--"
                                       : Duration(elapsedSeconds / static_cast<double>(done) *
                                                  static_cast<double>(total - done));
    const std::string count = std::to_string(total);
    std::string doneText = std::to_string(done);
    doneText.insert(0, count.size() - doneText.size(), ' '); // the line keeps its length
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]  " + doneText + "/" +
           count + " frames  " + Duration(elapsedSeconds) + " elapsed  " + left + " left";
}
