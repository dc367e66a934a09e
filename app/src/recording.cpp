/*
 * Copies the state of a running scene into a TMoment and puts one back: the physics world together
 * with the random seed, both time factors, the pause and real time flags and the camera. Putting
 * back rebuilds the scene for the moment's figure count before the world state is loaded into it,
 * and a restart wraps that step to carry a live mouse grab over to the new figures.
 */
#include "app/recording.h"

#include "app/world_control.h"
#include "physics/bone_digest.h"
#include "physics/uniform_random.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The figure grab's record of the body the physics layer holds, as the moment has it.
void AdoptHeldFigure(TProgramState& state, const TWorldState::TGrab& grab) {
    state.HeldFigure = {};
    if (!grab.Held)
        return;
    // Grab.Body counts bones across the figures in order. If figures had 10 bones each, body 23
    // would pass two figures and end as bone 3 of the third.
    std::size_t body = grab.Body;
    for (const auto& figure : state.RagDolls) {
        if (body < figure->Bones.size()) {
            state.HeldFigure.Adopt(*figure->Bones[body],
                                   {grab.Local[0], grab.Local[1], grab.Local[2]},
                                   {grab.Target[0], grab.Target[1], grab.Target[2]});
            return;
        }
        body -= figure->Bones.size();
    }
}

} // namespace

std::size_t MostFigures(const TRecording& recording) {
    // From 3 figures, the inputs drop, drop, reset, drop take now through 4, 5, 1, 2, and the
    // answer is 5.
    std::size_t now = recording.Start.FigureCount(), most = now;
    for (const TRecordedFrame& frame : recording.Frames)
        for (const TWorldInput& input : frame.Inputs)
            if (input.Kind == TWorldInput::TKind::Drop)
                most = std::max(most, ++now);
            else if (input.Kind == TWorldInput::TKind::Reset)
                now = 1;
    return most;
}

TMoment TakeMoment(const TProgramState& state, const TCamera& camera) {
    TMoment moment;
    NewtonWorldGetState(state.World, moment.World);
    moment.RandomSeed = UniformRandomSeed();
    moment.TimeFactorShift = state.TimeFactor.Shift();
    moment.RealTimeFactorShift = state.RealTimeFactor.Shift();
    moment.RealTime = state.RealTime;
    moment.Paused = state.Paused;
    moment.Camera = camera;
    return moment;
}

void PutMoment(TProgramState& state, const TMoment& moment) {
    try {
        BuildScene(state, moment.FigureCount());
        NewtonWorldSetState(state.World, moment.World);
    } catch (const std::invalid_argument&) {
        // By now the old scene is already replaced, so a refused moment leaves a freshly reset one
        // before the caller hears of it.
        ResetScene(state);
        throw;
    }
    ResetUniformRandom(moment.RandomSeed);
    AdoptHeldFigure(state, moment.World.Grab);
    state.TimeFactor.SetShift(moment.TimeFactorShift);
    state.RealTimeFactor.SetShift(moment.RealTimeFactorShift);
    state.RealTime = moment.RealTime;
    state.Paused = moment.Paused;
    state.CameraRotation = moment.Camera.Rotation;
    state.CameraZoom = moment.Camera.Zoom;
    state.History.Clear();
    state.History.Record(state.World, 0);
}

void RestartFromMoment(TProgramState& state, const TMoment& moment) {
    // The hand on the mouse goes on holding the same bone of the rebuilt figure.
    const TFigureGrab grab = state.HeldFigure;
    // Indices outlive the rebuild where the bone's address does not. The search has no end check:
    // the held bone must belong to one of state.RagDolls.
    std::size_t figure = 0, bone = 0;
    if (grab.Holding())
        while (state.RagDolls[figure]->Bones[static_cast<std::size_t>(grab.Bone()->ID)].get() !=
               grab.Bone())
            ++figure;
    if (grab.Holding())
        bone = static_cast<std::size_t>(grab.Bone()->ID);
    PutMoment(state, moment);
    // PutMoment has set HeldFigure from the moment's own grab. A live grab replaces it; without
    // one the moment's stays.
    if (grab.Holding()) {
        state.HeldFigure = grab;
        state.HeldFigure.Rebind(*state.RagDolls[figure]->Bones[bone]);
    }
}

std::uint64_t BoneMatrixDigest(const TProgramState& state) {
    TBoneDigest digest;
    digest.Add(state.RagDolls);
    return digest.Value();
}
