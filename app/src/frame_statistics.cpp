/*
 * Turns running totals into the figures shown, once a period. Times and sub-steps are averaged
 * over the frames of the period just ended, while the stages' shares come from the differences
 * between snapshots of the world's growing profile, over at most two periods.
 */
#include "app/frame_statistics.h"

#include <algorithm>

void TFrameStatistics::EndPeriod(const TStageProfile& profile, double seconds) {
    // A period without frames keeps the old averages and avoids a division by zero. Drawing for
    // 0.12 s over 60 frames shows 2 ms.
    if (frames_ > 0)
        shown_ = {1000 * drawSeconds_ / static_cast<double>(frames_),
                  1000 * physicsSeconds_ / static_cast<double>(frames_),
                  static_cast<double>(subSteps_) / static_cast<double>(frames_),
                  std::move(shown_.Stages)};
    frames_ = 0;
    drawSeconds_ = physicsSeconds_ = 0;
    subSteps_ = 0;

    TSnapshot now{{}, profile.SubSteps, seconds};
    for (const TStageTime& stage : profile.Stages)
        now.Ms.push_back(stage.Ms);
    if (!snapshots_.empty() && (now.SubSteps < snapshots_.back().SubSteps ||
                                now.Ms.size() < snapshots_.back().Ms.size()))
        snapshots_.clear(); // another world: its profile started again
    snapshots_.push_back(std::move(now));
    if (snapshots_.size() > 3)
        snapshots_.erase(snapshots_.begin());
    const TSnapshot& from = snapshots_.front();
    const TSnapshot& to = snapshots_.back();
    double span = 0;
    // The first snapshot's own seconds lie before its totals, so they are left out. Totals of 100,
    // 130 and 180 ms, half a second apart, give (180 - 100) / 1 = 80 ms a second. A lone snapshot
    // spans nothing and shows no stages.
    for (std::size_t i = 1; i < snapshots_.size(); ++i)
        span += snapshots_[i].Seconds;
    shown_.Stages.clear();
    if (span <= 0)
        return;
    for (std::size_t i = 0; i < to.Ms.size(); ++i) {
        const double before = i < from.Ms.size() ? from.Ms[i] : 0;
        shown_.Stages.push_back({profile.Stages[i].Name, (to.Ms[i] - before) / span});
    }
    const std::size_t shown = std::min(kShownStages, shown_.Stages.size());
    std::partial_sort(shown_.Stages.begin(), shown_.Stages.begin() + static_cast<long>(shown),
                      shown_.Stages.end(), [](const TStageShare& a, const TStageShare& b) {
                          return a.MsPerSecond > b.MsPerSecond;
                      });
    shown_.Stages.resize(shown);
}
