// How much simulated time a frame advances the world per second it measures: the drawing time in
// the description's pacing, with a factor of 10 at start; the wall-clock time between frames in
// real time (T), with a factor of 1 at each switch. Halved and doubled in steps (- and =) from
// 1/64 of the start up to twice it.
#pragma once

#include <cmath>

class TTimeFactor {
public:
    static constexpr double Start = 10.0;
    static constexpr double RealTimeStart = 1.0;
    static constexpr int LowestShift = -6; // 10/64
    static constexpr int HighestShift = 1; // 20

    explicit TTimeFactor(double start = Start) : start_(start) {}

    // start times 2^shift: exact in double for every step.
    double Value() const { return std::ldexp(start_, shift_); }

    // Each returns false, and changes nothing, at its limit.
    bool Halve() { return shift_ > LowestShift ? (--shift_, true) : false; }
    bool Double() { return shift_ < HighestShift ? (++shift_, true) : false; }

    // The factor as Start times 2^Shift(); SetShift returns false, and changes nothing, outside
    // LowestShift..HighestShift.
    int Shift() const { return shift_; }
    bool SetShift(int shift) {
        return shift >= LowestShift && shift <= HighestShift ? (shift_ = shift, true) : false;
    }

private:
    double start_;
    int shift_ = 0;
};
