// What the frame loop adds to the overlay's own six lines: the controls (F1) below them, the
// statistics (F2) at the top right, and at the bottom left a line while the world is paused and
// a notice (where a screenshot went, or why it could not be saved). With all of these off, it
// adds nothing.
#pragma once

#include "app/frame_statistics.h"
#include "app/program_state.h"
#include "render/overlay.h"

#include <string>
#include <vector>

// The blocks to add. notice: empty when there is none to show.
std::vector<TOverlayText> AddedOverlayText(const TProgramState& state, const TFrameFigures& figures,
                                           const std::string& notice);

// The lines of each block, as AddedOverlayText places them.
std::vector<std::string> ControlInputLines();
std::vector<std::string> ControlActionLines();
std::vector<std::string> StatisticsLines(const TProgramState& state, const TFrameFigures& figures);
// "Paused", and how far back in the history the world stands when it is not at the newest entry.
std::string PausedLine(const TProgramState& state);
