// One input that changes the world: a drop, taking hold of a bone at a point, the held point's
// target, letting go, reset, pause or run, the time factor, real time, a jump through the
// history, and advancing the world by a step of simulated time. The viewer's keys and mouse
// reach the world only as these (ApplyWorldInput, world_control.h), so a list of them, applied
// again from the same moment, does to the world exactly what the user did; a recording keeps
// them frame by frame.
#pragma once

#include "physics/vector_math.h"

#include <cstdint>

struct TWorldInput {
    // The numbers are those of the recording file: never renumber one.
    enum class TKind : std::uint8_t {
        Drop = 1,    // Enter: one more figure
        Grab = 2,    // Figure's Bone taken hold of at Point (in the world)
        Target = 3,  // where the held point is pulled: Point
        Release = 4, // the held figure let go
        Reset = 5,   // R: the start-up scene, the history afresh
        Pause = 6,   // P and O: Value 1 paused, 0 running
        TimeFactor =
            7, // - and =: the factor now in use (real time's or not) as 2^Value times its start
        HistoryJump = 8, // Left, Right, Home, End while paused: the history's entry Value shown
        RealTime = 9,    // T: Value 1 real time, 0 paced by drawing
        Advance = 10,    // the world advanced by Seconds (a frame's step, or O's sub-step)
    };
    TKind Kind = TKind::Advance;
    std::uint32_t Figure = 0; // Grab: index in creation order
    std::uint32_t Bone = 0;   // Grab: the bone's ID
    std::int32_t Value = 0;   // Pause, TimeFactor, HistoryJump, RealTime
    TVector3 Point{};         // Grab, Target
    float Seconds = 0;        // Advance: exactly the step handed to the physics layer
};
