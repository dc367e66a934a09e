// How much simulated time a frame advances the world per second of its drawing: 10 at start,
// halved and doubled in steps (- and =) between 10/64 (slow motion) and 20.
#pragma once

#include <cmath>

class TTimeFactor {
public:
    static constexpr double Start = 10.0;
    static constexpr int LowestShift = -6; // 10/64
    static constexpr int HighestShift = 1; // 20

    // Start times 2^shift: exact in double for every step.
    double Value() const { return std::ldexp(Start, shift_); }

    // Each returns false, and changes nothing, at its limit.
    bool Halve() { return shift_ > LowestShift ? (--shift_, true) : false; }
    bool Double() { return shift_ < HighestShift ? (++shift_, true) : false; }

private:
    int shift_ = 0;
};
