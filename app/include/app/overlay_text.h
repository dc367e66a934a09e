// What the frame loop adds to the overlay's own six lines, as LayOutOverlay places it: the
// controls (F1), the statistics (F2), the debug view's legend (F3), and while the world is
// paused a line and the history's timeline, a notice (where a screenshot went, or why it
// could not be saved), and the mark of a recording or a playback. With all of these off, it adds nothing.
#pragma once

#include "app/frame_statistics.h"
#include "app/notice.h"
#include "app/overlay_layout.h"
#include "app/program_state.h"

#include <string>
#include <vector>

// mark: the line shown while recording or playing back, empty otherwise.
TOverlayContent OverlayContent(const TProgramState& state, const TFrameFigures& figures,
                               const TNotice& notice, const std::string& mark = {});

// The parts of it.
std::vector<TControlRow> ControlRows();
std::vector<std::string> StatisticsLines(const TProgramState& state, const TFrameFigures& figures);
// "Paused", how far back in the history the world stands when it is not at the newest entry,
// and the keys that go on from there.
std::string PausedLine(const TProgramState& state);
// The debug view's legend: each layer's key and name in its colour, grey while it is off.
std::vector<TOverlayRun> DebugLegend(const TDebugLayers& layers);
// Where the history's entries and its cursor stand in the bar of the history's whole span, the
// newest moment at the right end.
TOverlayBar HistoryTimeline(const TWorldHistory& history);
