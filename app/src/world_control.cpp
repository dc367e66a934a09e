/*
 * Builds, advances and takes down the physics scene, and moves it through its recorded history.
 * Changes that belong to the course of the simulation go through ApplyWorldInput, the same call a
 * replay makes. Travelling in the history works only while paused: each function there moves the
 * cursor, then ShowHistoryEntry brings the world to the entry under it. Advancing or unpausing
 * first calls ContinueFromHistory, so that the simulation goes on from the entry shown.
 */
#include "app/world_control.h"

#include "app/program_constants.h"
#include "physics/newton_diagnostics.h"
#include "physics/newton_state.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"
#include "physics/uniform_random.h"

#include <stdexcept>
#include <string>

void TearDownScene(TProgramState& state) {
    state.HeldFigure = {};  // refers to a bone; the world lets go with itself
    state.RagDolls.clear(); // every ragdoll before the world
    state.BoxContainer.Boxes.clear();
    if (state.World)
        NewtonDestroy(state.World);
    // Null marks that there is no world, so tearing down twice, or before the first build,
    // destroys nothing.
    state.World = nullptr;
}

namespace {

// The world as the history's cursor has it.
void ShowHistoryEntry(TProgramState& state) {
    const THistoryEntry& entry = state.History.AtCursor();
    // A world state fits only a scene with the same number of figures, so the scene is rebuilt
    // when the counts differ and otherwise kept.
    if (entry.RagDollCount() != state.RagDolls.size())
        BuildScene(state, entry.RagDollCount());
    state.HeldFigure.Release(state.World);
    // The figures dropped so far fix where the sequence stands; an entry that disagrees was not
    // taken from this scene.
    if (UniformRandomSeed() != entry.RandomSeed)
        throw std::logic_error("The history entry's generator state (" +
                               std::to_string(entry.RandomSeed) + ") is not the rebuilt scene's (" +
                               std::to_string(UniformRandomSeed()) + ")");
    NewtonWorldSetState(state.World, entry.World);
    // The entry may have been taken while a figure was held; going back in time lets go of it.
    NewtonWorldReleaseGrab(state.World);
}

} // namespace

void BuildScene(TProgramState& state, std::size_t ragDollCount) {
    // Checked before anything is torn down, so a refused count leaves the present scene as it was.
    if (ragDollCount < 1 || ragDollCount > state.RagDollLimit)
        throw std::invalid_argument("BuildScene: " + std::to_string(ragDollCount) +
                                    " figures are not between 1 and the limit");
    TearDownScene(state);
    state.World = NewtonCreate(nullptr, nullptr);
    // Room for every ragdoll up front: the array never moves while the program runs.
    state.RagDolls.reserve(state.RagDollLimit);
    BuildStartScene(state.World, state.RagDolls, state.BoxContainer, &state.FloorTexture);
    // Figures beyond those of the start scene are dropped one by one, in the same order each time;
    // ShowHistoryEntry counts on this to arrive at the generator state its entry holds.
    while (state.RagDolls.size() < ragDollCount)
        state.RagDolls.push_back(DropRagDoll(state.World));
}

void ResetScene(TProgramState& state) {
    BuildScene(state, 1);
    // The old entries belong to the scene just replaced; the new one becomes the first entry.
    state.History.Clear();
    state.History.Record(state.World, 0);
}

// Returns how many sub-steps the world really took, as the difference of its counter before and
// after. The held figure's target is applied before the advance, so that the pull already counts
// in this step.
std::int64_t AdvanceWorld(TProgramState& state, float seconds, const TCamera& camera) {
    ContinueFromHistory(state);
    if (const auto target = state.HeldFigure.NextTarget(state.World, camera))
        ApplyWorldInput(state, {.Kind = TWorldInput::TKind::Target, .Point = *target});
    const std::int64_t before = NewtonWorldGetSubStepCount(state.World);
    ApplyWorldInput(state, {.Kind = TWorldInput::TKind::Advance, .Seconds = seconds});
    return NewtonWorldGetSubStepCount(state.World) - before;
}

void ContinueFromHistory(TProgramState& state) {
    state.History.ContinueHere();
}

void SetPaused(TProgramState& state, bool paused) {
    // Unpausing lets the world run on, so the cursor's entry has to become the present first.
    // Pausing leaves the history alone.
    if (!paused)
        ContinueFromHistory(state);
    state.Paused = paused;
}

void SetRealTime(TProgramState& state, bool realTime) {
    state.RealTime = realTime;
    // Switching real time on starts again from its own factor; switching it off keeps the factor
    // for later.
    if (realTime)
        state.RealTimeFactor = TTimeFactor(TTimeFactor::RealTimeStart);
}

// Pauses first if the world is running, then advances by exactly one sub-step's time.
void StepWorld(TProgramState& state, const TCamera& camera) {
    if (!state.Paused)
        ApplyWorldInput(state, {.Kind = TWorldInput::TKind::Pause, .Value = 1});
    AdvanceWorld(state, kNewtonSubStep, camera);
}

bool HistoryBack(TProgramState& state) {
    if (!state.Paused || !state.History.Back())
        return false;
    ShowHistoryEntry(state);
    return true;
}

bool HistoryForward(TProgramState& state) {
    if (!state.Paused || !state.History.Forward())
        return false;
    ShowHistoryEntry(state);
    return true;
}

// Walks from the cursor until an entry lies at least the given time away, or the history ends.
// From sub-step 100 with a reach of 30 going back past entries 90, 75 and 60, it stops at 60,
// since 75 is only 25 away. It moves at least one entry if there is one, even when the reach is 0.
bool HistoryTravel(TProgramState& state, int direction, double seconds) {
    TWorldHistory& history = state.History;
    if (!state.Paused || history.Empty())
        return false;
    const std::int64_t from = history.AtCursor().SubStep;
    // Entries are compared by sub-steps, so the time is converted once; a part of a sub-step is
    // dropped.
    const auto reach = static_cast<std::int64_t>(seconds / kNewtonSubStep);
    std::size_t index = history.Cursor();
    if (direction < 0) {
        while (index > 0) {
            --index;
            if (from - history.Entry(index).SubStep >= reach)
                break;
        }
    } else {
        while (index + 1 < history.Size()) {
            ++index;
            if (history.Entry(index).SubStep - from >= reach)
                break;
        }
    }
    if (!history.MoveCursor(index))
        return false;
    ShowHistoryEntry(state);
    return true;
}

bool HistoryOldest(TProgramState& state) {
    if (!state.Paused || !state.History.MoveCursor(0))
        return false;
    ShowHistoryEntry(state);
    return true;
}

bool HistoryNewest(TProgramState& state) {
    // Empty is asked first, because Size() - 1 names no entry in an empty history.
    if (!state.Paused || state.History.Empty() ||
        !state.History.MoveCursor(state.History.Size() - 1))
        return false;
    ShowHistoryEntry(state);
    return true;
}

bool HistoryGoTo(TProgramState& state, std::size_t index) {
    if (!state.Paused || !state.History.MoveCursor(index))
        return false;
    ShowHistoryEntry(state);
    return true;
}

// The distance for the whole hold grows with its square: 1 second held gives about 3.3 seconds, 2
// give about 13.3.
double HistoryTravelAfter(double heldSeconds) {
    // 30 s after 3 s held; a third of a second after the first 0.3 s.
    constexpr double kPerSecondSquared = 30.0 / (3.0 * 3.0);
    return kPerSecondSquared * heldSeconds * heldSeconds;
}
