// A moment of the program and what followed it, in memory: the moment a recording starts from
// (or that F5 keeps), the frames after it (each with the inputs that changed the world, the
// camera it was drawn with and when it began), and the digest of every bone matrix the
// recording closed with. recording_file.h reads and writes them; replay.h plays them.
#pragma once

#include "app/program_state.h"
#include "app/world_input.h"
#include "physics/newton_state.h"
#include "physics/vector_math.h"
#include "render/camera.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything that decides how the world goes on from a moment.
struct TMoment {
    TWorldState World;                    // every body, the figures' phases, the held figure
    std::uint32_t RandomSeed = 0;         // UniformRandomSeed(): where the next drop comes from
    std::int32_t TimeFactorShift = 0;     // paced by drawing
    std::int32_t RealTimeFactorShift = 0; // in real time
    bool RealTime = false;                // T
    bool Paused = false;
    TCamera Camera{}; // the rotation, zoom and client size it was seen with

    std::size_t FigureCount() const { return World.RagDolls.size(); }
};

struct TRecordedFrame {
    double WallSeconds = 0; // when the frame began, in seconds since the recording did
    TCamera Camera{};       // as the frame was drawn
    // In the order applied: the first InputsBeforeDrawing came in before the frame was drawn
    // (keys, the mouse), the rest after it (the held point's target, the frame's advance).
    std::vector<TWorldInput> Inputs;
    std::uint32_t InputsBeforeDrawing = 0;
};

struct TRecording {
    bool IsMoment = false;      // a moment kept with F5: no frames
    std::string ProgramVersion; // of the build that wrote it
    TMoment Start;
    std::vector<TRecordedFrame> Frames;
    // Of every bone matrix when the recording ended; nothing when the file ends early (the
    // program stopped while recording): it plays up to its last complete frame.
    std::optional<std::uint64_t> ClosingDigest;
};

// The most figures the recording has at once: its start moment's, and as many more as its drops
// make (a reset goes back to one). A program that plays it needs room for that many.
std::size_t MostFigures(const TRecording& recording);

// The program state's moment now, seen with camera.
TMoment TakeMoment(const TProgramState& state, const TCamera& camera);
// Puts moment into state: the scene built with the moment's figures (the same figures, in the
// same colours, as the run that took it), their poses and motion, the generator, the held
// figure, the time factors and real time, paused or running, the camera's rotation and zoom; the
// history starts afresh from it. std::invalid_argument when the moment does not fit this program's
// figures (too many, or bodies that are not theirs); state is then left with the start-up scene.
void PutMoment(TProgramState& state, const TMoment& moment);
// The moment state was just taken at, put into state as PutMoment does (a world built afresh),
// so that the world goes on exactly as a replay of it will; the hand on the mouse holds on as
// it did. Recording starts with it. (Put back into the world it came from, the moment would
// not be enough: a world that has run for long goes on otherwise than one just built.)
void RestartFromMoment(TProgramState& state, const TMoment& moment);

// The digest of every bone matrix of state's figures (physics/bone_digest.h).
std::uint64_t BoneMatrixDigest(const TProgramState& state);
