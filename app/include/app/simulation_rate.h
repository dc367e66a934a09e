// The speed the world actually reached: simulated seconds per real second over the last second
// of frames, and whether the sub-step cap held it back in that second (F2 shows both).
#pragma once

#include <deque>

class TSimulationRate {
public:
    static constexpr double WindowSeconds = 1.0;

    // A frame wallSeconds after the one before, which advanced the world simulatedSeconds;
    // capped: it was asked for more than the sub-step cap lets one frame run.
    void AddFrame(double wallSeconds, double simulatedSeconds, bool capped) {
        frames_.push_back({wallSeconds, simulatedSeconds, capped});
        wall_ += wallSeconds;
        simulated_ += simulatedSeconds;
        capped_ += capped ? 1 : 0;
        while (frames_.size() > 1 && wall_ - frames_.front().wall >= WindowSeconds) {
            wall_ -= frames_.front().wall;
            simulated_ -= frames_.front().simulated;
            capped_ -= frames_.front().capped ? 1 : 0;
            frames_.pop_front();
        }
    }
    // Simulated seconds per real second; 0 before any time has passed.
    double Rate() const { return wall_ > 0 ? simulated_ / wall_ : 0.0; }
    bool Capped() const { return capped_ > 0; }

private:
    struct Frame {
        double wall, simulated;
        bool capped;
    };
    std::deque<Frame> frames_;
    double wall_ = 0, simulated_ = 0;
    int capped_ = 0;
};
