#include "app/overlay_text.h"

#include "app/controls.h"
#include "physics/newton_diagnostics.h"
#include "render/number_format.h"

namespace {

// The overlay's own sixth line stands at 81; a blank line, then the controls.
constexpr std::int32_t kHelpTop = 81 + 2 * OverlayLineHeight;
constexpr std::int32_t kHelpInputX = 5;
constexpr std::int32_t kHelpActionX = 125;
// Right of the frame-rate line, above the controls: clear of both.
constexpr std::int32_t kStatisticsX = 400;
constexpr std::int32_t kStatisticsTop = 15;
// The last line of the bottom block, clear of the logo strip (x from 490).
constexpr std::int32_t kBottomLine = 470;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

std::string Milliseconds(double ms) {
    return FormatFixed(ms, 2) + " ms/frame";
}

} // namespace

std::vector<std::string> ControlInputLines() {
    std::vector<std::string> lines;
    for (const TControl& control : Controls)
        lines.emplace_back(control.Input);
    return lines;
}

std::vector<std::string> ControlActionLines() {
    std::vector<std::string> lines;
    for (const TControl& control : Controls)
        lines.emplace_back(control.Action);
    return lines;
}

std::vector<std::string> StatisticsLines(const TProgramState& state, const TFrameFigures& figures) {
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
    std::vector<std::string> lines{
        "Physics: " + Milliseconds(figures.PhysicsMs),
        "Drawing: " + Milliseconds(figures.DrawMs),
        "Sub-steps: " + FormatFixed(figures.SubStepsPerFrame, 2) + "/frame",
        "Figures: " + std::to_string(moving) + " moving, " + std::to_string(resting) +
            " resting, " + std::to_string(lost) + " out",
        "Time factor: " + FormatGeneral(state.TimeFactor.Value()),
        state.Paused ? "Paused" : "Running",
        "History: " + FormatFixed(history.Seconds(), 1) + " s, " +
            FormatFixed(static_cast<double>(history.Bytes()) / kBytesPerMegabyte, 1) + " MB",
    };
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
    if (!state.History.AtNewest())
        line += " at " + FormatFixed(-state.History.SecondsBack(), 2) + " s";
    return line + " - P runs, O steps, Left and Right go through the history";
}

std::vector<TOverlayText> AddedOverlayText(const TProgramState& state, const TFrameFigures& figures,
                                           const std::string& notice) {
    std::vector<TOverlayText> added;
    if (state.ShowHelp) {
        added.push_back({kHelpInputX, kHelpTop, ControlInputLines()});
        added.push_back({kHelpActionX, kHelpTop, ControlActionLines()});
    }
    if (state.ShowStatistics)
        added.push_back({kStatisticsX, kStatisticsTop, StatisticsLines(state, figures)});
    std::vector<std::string> bottom;
    if (state.Paused)
        bottom.push_back(PausedLine(state));
    if (!notice.empty())
        bottom.push_back(notice);
    if (!bottom.empty()) {
        const auto top =
            kBottomLine - static_cast<std::int32_t>(bottom.size() - 1) * OverlayLineHeight;
        added.push_back({kHelpInputX, top, std::move(bottom)});
    }
    return added;
}
