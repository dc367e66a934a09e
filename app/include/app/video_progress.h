// The progress of a video being rendered, as one line for the terminal: a bar, the frames done
// of the total, the time taken so far and the time still to go at the rate so far.
#pragma once

#include <cstdint>
#include <string>

// "[###############...............]  150/300 frames  0:05 elapsed  0:05 left": the bar 30 wide,
// the times as minutes and seconds (hours first from an hour), "left" as "--:--" before the
// first frame is done. done is clamped to 0..total.
std::string VideoProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);
