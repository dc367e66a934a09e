// The one way the viewer's inputs change the world, live or replayed from a recording.
#include "app/world_control.h"
#include "physics/ragdoll_spawn.h"

namespace {

using TKind = TWorldInput::TKind;

bool Drop(TProgramState& state) {
    if (state.RagDolls.size() >= state.RagDollLimit)
        return false;
    // From an earlier moment of the history the world goes on from there.
    ContinueFromHistory(state);
    // Created before it is stored, so a failed creation leaves no empty slot behind.
    auto ragDoll = DropRagDoll(state.World);
    state.RagDolls.push_back(std::move(ragDoll));
    return true;
}

bool Grab(TProgramState& state, std::uint32_t figure, std::uint32_t bone, const TVector3& point) {
    if (figure >= state.RagDolls.size() || bone >= state.RagDolls[figure]->Bones.size())
        return false;
    state.HeldFigure.Hold(state.World, *state.RagDolls[figure]->Bones[bone], point);
    return true;
}

bool Advance(TProgramState& state, float seconds) {
    ContinueFromHistory(state);
    state.HeldFigure.CheckHeld(state.World);
    const std::int64_t before = NewtonWorldGetSubStepCount(state.World);
    NewtonUpdate(state.World, seconds);
    const std::int64_t ran = NewtonWorldGetSubStepCount(state.World) - before;
    if (ran > 0)
        state.History.Record(state.World, ran);
    return ran > 0;
}

bool Apply(TProgramState& state, const TWorldInput& input) {
    switch (input.Kind) {
    case TKind::Drop:
        return Drop(state);
    case TKind::Grab:
        return Grab(state, input.Figure, input.Bone, input.Point);
    case TKind::Target:
        state.HeldFigure.SetTarget(state.World, input.Point);
        return true;
    case TKind::Release:
        state.HeldFigure.Release(state.World);
        return true;
    case TKind::Reset:
        ResetScene(state);
        return true;
    case TKind::Pause:
        SetPaused(state, input.Value != 0);
        return true;
    case TKind::TimeFactor:
        return state.CurrentTimeFactor().SetShift(input.Value);
    case TKind::HistoryJump:
        return input.Value >= 0 && HistoryGoTo(state, static_cast<std::size_t>(input.Value));
    case TKind::RealTime:
        SetRealTime(state, input.Value != 0);
        return true;
    case TKind::Advance:
        return Advance(state, input.Seconds);
    }
    return false;
}

} // namespace

void LogHistoryJump(TProgramState& state) {
    if (state.LoggingInputs)
        state.InputLog.push_back({.Kind = TKind::HistoryJump,
                                  .Value = static_cast<std::int32_t>(state.History.Cursor())});
}

bool ApplyWorldInput(TProgramState& state, const TWorldInput& input) {
    // - and = at their limit change nothing, and a factor out of range has no place in a log.
    if (input.Kind == TKind::TimeFactor &&
        (input.Value < TTimeFactor::LowestShift || input.Value > TTimeFactor::HighestShift))
        return false;
    if (state.LoggingInputs)
        state.InputLog.push_back(input);
    return Apply(state, input);
}

bool TakeFigure(TProgramState& state, const TCamera& camera, TPoint cursor, bool pinned) {
    ReleaseFigure(state);
    const auto picked = PickRagDollBone(state.World, state.RagDolls, camera, cursor);
    if (!picked)
        return false;
    // The figure's index in creation order: the bone's own figure holds it.
    std::uint32_t figure = 0;
    while (state.RagDolls[figure]->Bones[static_cast<std::size_t>(picked->Bone->ID)].get() !=
           picked->Bone)
        ++figure;
    ApplyWorldInput(state, {.Kind = TKind::Grab,
                            .Figure = figure,
                            .Bone = static_cast<std::uint32_t>(picked->Bone->ID),
                            .Point = picked->Point});
    state.HeldFigure.FollowCursor(camera, cursor, pinned);
    return true;
}

void ReleaseFigure(TProgramState& state) {
    if (state.HeldFigure.Holding())
        ApplyWorldInput(state, {.Kind = TKind::Release});
}
