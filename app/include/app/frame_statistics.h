// The statistics overlay's figures per frame, averaged over the frames of one frame-rate period
// (the FPS text's 500 ms), so that they change as calmly as the frame rate does; and the physics
// stages that cost the most over the last second, from the world's stage profile.
#pragma once

#include "physics/newton_diagnostics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One stage of the physics sub-step and what it cost per second of real time.
struct TStageShare {
    const char* Name = "";
    double MsPerSecond = 0;
};

struct TFrameFigures {
    double DrawMs = 0;           // drawing up to the buffer swap
    double PhysicsMs = 0;        // the world's step, history included
    double SubStepsPerFrame = 0; // fractions: not every frame runs one
    // The costliest stages over the last two periods (about a second), the costliest first.
    std::vector<TStageShare> Stages;
};

// How many of the costliest stages are shown.
inline constexpr std::size_t kShownStages = 3;

class TFrameStatistics {
public:
    void AddFrame(double drawSeconds, double physicsSeconds, std::int64_t subSteps) {
        ++frames_;
        drawSeconds_ += drawSeconds;
        physicsSeconds_ += physicsSeconds;
        subSteps_ += subSteps;
    }
    // The averages of the frames added since the last period become the shown figures (none
    // added: they stay), and the stages those of profile, as the world stands now, since two
    // periods ago; the period lasted seconds. A profile that went back (a new world) starts the
    // stages' count afresh.
    void EndPeriod(const TStageProfile& profile, double seconds);
    const TFrameFigures& Shown() const { return shown_; }

private:
    struct TSnapshot {
        std::vector<double> Ms; // per entry of the profile
        std::int64_t SubSteps = 0;
        double Seconds = 0; // the period that ended with it
    };

    TFrameFigures shown_;
    std::int64_t frames_ = 0;
    double drawSeconds_ = 0;
    double physicsSeconds_ = 0;
    std::int64_t subSteps_ = 0;
    std::vector<TSnapshot> snapshots_; // the last three period ends, the oldest first
};
