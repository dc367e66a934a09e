// The statistics overlay's figures per frame, averaged over the frames of one frame-rate period
// (the FPS text's 500 ms), so that they change as calmly as the frame rate does.
#pragma once

#include <cstdint>

struct TFrameFigures {
    double DrawMs = 0;           // drawing up to the buffer swap
    double PhysicsMs = 0;        // the world's step, history included
    double SubStepsPerFrame = 0; // fractions: not every frame runs one
};

class TFrameStatistics {
public:
    void AddFrame(double drawSeconds, double physicsSeconds, std::int64_t subSteps) {
        ++frames_;
        drawSeconds_ += drawSeconds;
        physicsSeconds_ += physicsSeconds;
        subSteps_ += subSteps;
    }
    // The averages of the frames added since the last period become the shown figures (none
    // added: they stay).
    void EndPeriod() {
        if (frames_ > 0)
            shown_ = {1000 * drawSeconds_ / frames_, 1000 * physicsSeconds_ / frames_,
                      static_cast<double>(subSteps_) / frames_};
        *this = TFrameStatistics{shown_};
    }
    const TFrameFigures& Shown() const { return shown_; }

    TFrameStatistics() = default;

private:
    explicit TFrameStatistics(const TFrameFigures& shown) : shown_(shown) {}

    TFrameFigures shown_;
    std::int64_t frames_ = 0;
    double drawSeconds_ = 0;
    double physicsSeconds_ = 0;
    std::int64_t subSteps_ = 0;
};
