/*
 * Turns the program's state into the words, colours and bar fractions of the overlay, without
 * deciding where they go. OverlayContent picks the parts by the state's switches and calls the
 * other functions for them; a part that is switched off stays empty, and LayOutOverlay then gives
 * it no room. The state is only read, and everything is built anew at each call.
 */
#include "app/overlay_text.h"

#include "app/controls.h"
#include "physics/newton_diagnostics.h"
#include "render/number_format.h"

#include <algorithm>

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
// Colours are packed with red in the high byte, then green, then blue, as DebugLegend packs the
// layer colours.
constexpr std::uint32_t kLegendTextColour = 0xFFFFFF;
constexpr std::uint32_t kLegendOffColour = 0x9A9A9A;

std::string Milliseconds(double ms) {
    return FormatFixed(ms, 2) + " ms/frame";
}

} // namespace

std::vector<TControlRow> ControlRows() {
    std::vector<TControlRow> rows;
    for (const TControl& control : Controls)
        rows.push_back({std::string(control.Input), std::string(control.Action)});
    return rows;
}
std::vector<std::string> StatisticsLines(const TProgramState& state, const TFrameFigures& figures) {
    // Counted afresh by asking for the phase of each figure, so the three counts fit the world at
    // the time of the call.
    std::size_t moving = 0, resting = 0, lost = 0;
    for (const auto& ragDoll : state.RagDolls)
        switch (NewtonRagDollGetPhase(ragDoll->Handle)) {
        case TRagDollPhase::Moving:
            ++moving;
            break;
        case TRagDollPhase::Resting:
            ++resting;
            break;
        case TRagDollPhase::Lost:
            ++lost;
            break;
        }
    const TWorldHistory& history = state.History;
    std::vector<std::string> lines = {
        "Physics: " + Milliseconds(figures.PhysicsMs),
        "Drawing: " + Milliseconds(figures.DrawMs),
        "Sub-steps: " + FormatFixed(figures.SubStepsPerFrame, 2) + "/frame",
        "Figures: " + std::to_string(moving) + " moving, " + std::to_string(resting) +
            " resting, " + std::to_string(lost) + " out",
        "Time factor: " + FormatGeneral(state.CurrentTimeFactor().Value()) +
            (state.RealTime ? " x real time, " : " x drawing time, ") +
            FormatFixed(state.Speed.Rate(), 2) + " s per s",
    };
    // This line and the stages below come and go, so the number of lines can change from one call
    // to the next.
    if (state.Speed.Capped())
        lines.push_back("Held back by the cap of " + std::to_string(kNewtonMaxSubSteps) +
                        " sub-steps a frame");
    lines.push_back(state.Paused ? "Paused" : "Running");
    lines.push_back("History: " + FormatFixed(history.Seconds(), 1) + " s, " +
                    FormatFixed(static_cast<double>(history.Bytes()) / kBytesPerMegabyte, 1) +
                    " MB");
    if (!figures.Stages.empty()) {
        lines.push_back("Physics stages, last second:");
        for (const TStageShare& stage : figures.Stages)
            lines.push_back("  " + std::string(stage.Name) + " " +
                            FormatFixed(stage.MsPerSecond, 1) + " ms/s");
    }
    return lines;
}

std::string PausedLine(const TProgramState& state) {
    std::string line = "Paused";
    // SecondsBack counts backwards from the newest state, so the sign is turned: 1.5 s back reads
    // "Paused at -1.50 s".
    if (!state.History.AtNewest())
        line += " at " + FormatFixed(-state.History.SecondsBack(), 2) + " s";
    return line + " - P runs, O steps, Left, Right, Home and End go through the history";
}

// The bar's right end is the newest state and its left end the longest span the history is meant
// to cover. If that were 60 s, a history of 45 s would fill it from 0.25, and looking 15 s back
// would put the marker at 0.75. The clamp keeps both on the bar. Box is left for LayOutOverlay to
// set.
TOverlayBar HistoryTimeline(const TWorldHistory& history) {
    const double span = static_cast<double>(kHistorySubSteps) * kNewtonSubStep;
    const auto along = [span](double secondsBack) {
        return std::clamp(1.0 - secondsBack / span, 0.0, 1.0);
    };
    TOverlayBar bar;
    bar.FilledFrom = along(history.Seconds());
    bar.FilledTo = 1.0;
    bar.Marker = along(history.SecondsBack());
    return bar;
}

std::vector<TOverlayRun> DebugLegend(const TDebugLayers& layers) {
    // The index is cast to TDebugLayer below, so the names must stand in the order of that enum.
    static constexpr const char* kNames[DebugLayerCount] = {
        "1 contacts", "2 joints", "3 resting, lost", "4 bounding boxes", "5 centres of mass"};
    // The X of each item stays 0 here, as LegendLines works out the real positions.
    std::vector<TOverlayRun> items = {{0, "Debug view:", kLegendTextColour}};
    for (std::size_t i = 0; i < DebugLayerCount; ++i) {
        const auto layer = static_cast<TDebugLayer>(i);
        const float* c = DebugLayerColour(layer);
        const auto channel = [](float v) {
            // Adding 0.5 rounds to the nearest value instead of cutting off: 0.5 gives 128. The
            // clamp keeps a channel from spilling into its neighbour, so (1, 0.5, 0) packs to
            // 0xFF8000.
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        items.push_back({0, std::string(kNames[i]) + (layers.Shows(layer) ? "" : " (off)"),
                         layers.Shows(layer)
                             ? (channel(c[0]) << 16) | (channel(c[1]) << 8) | channel(c[2])
                             : kLegendOffColour});
    }
    return items;
}

TOverlayContent OverlayContent(const TProgramState& state, const TFrameFigures& figures,
                               const TNotice& notice, const std::string& mark) {
    TOverlayContent content;
    if (state.ShowHelp)
        content.Help = ControlRows();
    if (state.ShowStatistics)
        content.Statistics = StatisticsLines(state, figures);
    if (state.ShowDebugView)
        content.Legend = DebugLegend(state.DebugLayers);
    // The pause line and the timeline belong together, so a running world shows neither.
    if (state.Paused) {
        content.Paused = PausedLine(state);
        content.Timeline = HistoryTimeline(state.History);
    }
    // Notice and mark are passed on whatever the switches say; when empty they add no lines.
    content.Notice = notice;
    content.Mark = mark;
    return content;
}
