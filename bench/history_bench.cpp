// The viewer's history at 100 figures (or the counts given, up to the largest --limit): the
// figures dropped one every 20 sub-steps (about what a held Enter gives at the start-up time
// factor; more than 90 figures faster, all within 30 s) and the pile run for 60 s of simulated
// time through the program's own AdvanceWorld, once with one sub-step a frame (a fast machine, or
// slow motion: the most entries 30 s can hold) and once with the cap of 8. Prints per run:
//   history ragdolls=N substeps_per_frame=K entries=E seconds=S mib=M most_mib=P budget_mib=B
//           entry_bytes=X record_us=R
// mib: the history's memory at the end, most_mib the most it held, record_us what recording one
// entry of the final world costs once the history is full (taking the state, copying it, letting
// the oldest entry go).
//   history_bench [COUNT...]
#include "app/program_constants.h"
#include "app/world_control.h"
#include "physics/ragdoll_spawn.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kSubStepsBetweenDrops = 20;
// Larger counts are dropped faster, so that all of them are in within this many sub-steps
// (30 s) and the pile runs as long with all of them as 100 do.
constexpr int kDropSubSteps = 1800;
constexpr double kRunSeconds = 60.0;
const TCamera kCamera{{45, 45, 0}, -30, 640, 480};

void Run(std::size_t ragDolls, int subStepsPerFrame) {
    TProgramState state;
    state.RagDollLimit = ragDolls;
    ResetScene(state);
    std::size_t most = 0;
    std::int64_t subSteps = 0;
    const std::int64_t between = std::max<std::int64_t>(
        1, std::min<std::int64_t>(kSubStepsBetweenDrops,
                                  kDropSubSteps / static_cast<std::int64_t>(ragDolls)));
    std::int64_t nextDrop = between;
    while (subSteps < static_cast<std::int64_t>(kRunSeconds * 60)) {
        while (subSteps >= nextDrop && state.RagDolls.size() < state.RagDollLimit) {
            state.RagDolls.push_back(DropRagDoll(state.World));
            nextDrop += between;
        }
        subSteps +=
            AdvanceWorld(state, static_cast<float>(subStepsPerFrame) * kNewtonSubStep, kCamera);
        most = std::max(most, state.History.Bytes());
    }

    // In the steady state the oldest entry goes as the newest comes: its memory is reused.
    TWorldHistory timing(kHistoryByteBudget, 100);
    constexpr int kRecords = 500;
    for (int i = 0; i < 200; ++i)
        timing.Record(state.World, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRecords; ++i)
        timing.Record(state.World, 1);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        kRecords;

    const TWorldHistory& history = state.History;
    std::printf("history ragdolls=%zu substeps_per_frame=%d entries=%zu seconds=%.2f mib=%.2f "
                "most_mib=%.2f budget_mib=%.0f entry_bytes=%zu record_us=%.1f\n",
                state.RagDolls.size(), subStepsPerFrame, history.Size(), history.Seconds(),
                static_cast<double>(history.Bytes()) / kMiB, static_cast<double>(most) / kMiB,
                static_cast<double>(history.ByteBudget()) / kMiB, history.AtCursor().Bytes(), us);
    std::fflush(stdout);
    TearDownScene(state);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> counts;
    for (int i = 1; i < argc; ++i) {
        const long count = std::strtol(argv[i], nullptr, 10);
        if (count < 1 || count > static_cast<long>(LargestRagDollLimit)) {
            std::fprintf(stderr, "history_bench: a count is 1 to %zu, not \"%s\"\n",
                         LargestRagDollLimit, argv[i]);
            return 2;
        }
        counts.push_back(static_cast<std::size_t>(count));
    }
    if (counts.empty())
        counts.push_back(DefaultRagDollLimit);
    for (std::size_t count : counts)
        for (int subStepsPerFrame : {1, 8})
            Run(count, subStepsPerFrame);
    return 0;
}
