// What the viewer's controls do to the world: building the scene as start-up shows it (and again
// for R, or with fewer figures to go back in the history), advancing it and recording each
// advance in the history, pausing, single steps, and going through the history while paused.
// The frame loop and the input handlers call these; so can tests, without a window.
#pragma once

#include "app/program_state.h"
#include "app/world_input.h"
#include "platform/cursor.h"
#include "render/camera.h"

#include <cstddef>
#include <cstdint>

// Tears down whatever world and figures state holds and builds the scene as start-up does: the
// generator from the start of its sequence, the start-up figure, the boxes, then figures dropped
// the way Enter drops them until there are ragDollCount. So the figures are the same ones, in
// the same places and colours, as the first ragDollCount of the run. A held figure is let go;
// the camera, the history and the viewer's controls stay as they are.
void BuildScene(TProgramState& state, std::size_t ragDollCount);

// Destroys the held figure's hold, the figures, the boxes and the world state holds, in that order.
void TearDownScene(TProgramState& state);

// R: the start-up scene again (BuildScene with one figure), and the history starts afresh from it.
void ResetScene(TProgramState& state);

// Applies one input to the world (see world_input.h) and, while state.LoggingInputs, appends it
// to state.InputLog. Every change the viewer makes to the world comes through here, so the log,
// applied again from the same moment, makes the same world. False when the input changed
// nothing: a history step at either end or while running, a drop at the figure limit, a grab of
// a figure or bone that is not there, a time factor out of its range.
bool ApplyWorldInput(TProgramState& state, const TWorldInput& input);

// After Left, Right, Home or End moved the history's cursor (HistoryBack, HistoryForward,
// HistoryTravel, HistoryOldest, HistoryNewest): while state.LoggingInputs, the move as the
// HistoryJump input that makes it again.
void LogHistoryJump(TProgramState& state);

// The right button: takes hold of the bone under cursor (a Grab input), whatever was held let go
// first (a Release input); pinned: the left button is down. True when a bone was taken.
bool TakeFigure(TProgramState& state, const TCamera& camera, TPoint cursor, bool pinned);
// Lets go of the held figure (a Release input), when one is held.
void ReleaseFigure(TProgramState& state);

// Advances the world by seconds of simulated time, the held figure's target set first from the
// camera (a Target input, then an Advance input); a change that ran sub-steps becomes the
// history's newest entry. From an earlier entry of the history the world goes on from there
// (ContinueFromHistory). Returns the sub-steps run.
std::int64_t AdvanceWorld(TProgramState& state, float seconds, const TCamera& camera);

// Before anything changes the world while the history's cursor is on an earlier entry (a step,
// running again, a new figure): the entries after it go, and the world goes on from it.
void ContinueFromHistory(TProgramState& state);

// P: paused or running. Running again goes on from the entry the history's cursor is on.
void SetPaused(TProgramState& state, bool paused);

// T: the description's pacing or real time; real time starts with a factor of 1.
void SetRealTime(TProgramState& state, bool realTime);

// O: pauses a running world, then advances it by exactly one sub-step.
void StepWorld(TProgramState& state, const TCamera& camera);

// Left and Right while paused: the history's cursor one entry back or forward, and the world
// put back as that entry has it (its figures only; with fewer figures than now, the scene is
// built again with that many). False, and nothing changes, at either end or while running.
bool HistoryBack(TProgramState& state);
bool HistoryForward(TProgramState& state);

// Left or Right held down: back (direction -1) or forward (+1) by at least one entry, on to the
// first entry at least seconds of simulated time from the cursor's (or the end), and the world
// put back as that entry has it, once. False, and nothing changes, at that end or while running.
bool HistoryTravel(TProgramState& state, int direction, double seconds);

// Home and End while paused: the oldest and the newest entry. False, and nothing changes, when
// the cursor is there already or while running.
bool HistoryOldest(TProgramState& state);
bool HistoryNewest(TProgramState& state);
// The history's entry index while paused, as those go to it (a replayed HistoryJump). False,
// and nothing changes, for an index beyond the history, the cursor's own, or while running.
bool HistoryGoTo(TProgramState& state, std::size_t index);

// How far a hold of Left or Right has travelled, in simulated seconds, after heldSeconds of
// wall-clock time: slowly at first, faster the longer it is held, so that the 30 s of the
// history are crossed in about 3 s.
double HistoryTravelAfter(double heldSeconds);
