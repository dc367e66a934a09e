/*
 * Plays a recording back onto a program state, one recorded frame a call. Start puts the opening
 * moment in place, NextFrame brings the state to the point where that frame was drawn, and Finish
 * applies what is left and compares the digest of the bones with the recorded one. A frame's
 * inputs are split at InputsBeforeDrawing: the later part waits, marked by previousPending_, for
 * the next NextFrame or Finish, so the caller can draw in between.
 */
#include "app/replay.h"

#include "app/world_control.h"

#include <stdexcept>
#include <string>
#include <utility>

TReplay::TReplay(TRecording recording)
    : recording_(std::move(recording)), camera_(recording_.Start.Camera) {}

void TReplay::Start(TProgramState& state) {
    PutMoment(state, recording_.Start);
    next_ = 0;
    // A mark left from an earlier run would send FinishPrevious to frame next_ - 1 while next_ is
    // 0.
    previousPending_ = false;
    camera_ = recording_.Start.Camera;
}

double TReplay::NextWallSeconds() const {
    if (recording_.Frames.empty())
        return 0.0;
    // At the end next_ is one past the last frame, so the last frame's time is given again.
    return recording_.Frames[AtEnd() ? next_ - 1 : next_].WallSeconds;
}

double TReplay::EndWallSeconds() const {
    return recording_.Frames.empty() ? 0.0 : recording_.Frames.back().WallSeconds;
}

void TReplay::Apply(TProgramState& state, std::size_t frame, std::size_t from, std::size_t to) {
    const auto& inputs = recording_.Frames[frame].Inputs;
    // Recorded as they were applied: nothing is logged twice while replaying.
    const bool logging = std::exchange(state.LoggingInputs, false);
    for (std::size_t i = from; i < to; ++i) {
        const TWorldInput& input = inputs[i];
        const bool applied = ApplyWorldInput(state, input);
        // Only a drop or a grab that fails ends the replay; other inputs that were not applied are
        // passed over.
        if (!applied &&
            (input.Kind == TWorldInput::TKind::Drop || input.Kind == TWorldInput::TKind::Grab)) {
            state.LoggingInputs = logging;
            throw std::runtime_error("frame " + std::to_string(frame + 1) + " " +
                                     (input.Kind == TWorldInput::TKind::Drop
                                          ? "drops a figure beyond the limit"
                                          : "takes hold of a figure that is not there"));
        }
    }
    state.LoggingInputs = logging;
}

void TReplay::FinishPrevious(TProgramState& state) {
    if (!previousPending_)
        return;
    // NextFrame has already stepped on, so the pending frame is the one before next_. With 5
    // inputs, 3 of them before drawing, inputs 3 and 4 are applied here.
    const std::size_t frame = next_ - 1;
    const auto& recorded = recording_.Frames[frame];
    Apply(state, frame, recorded.InputsBeforeDrawing, recorded.Inputs.size());
    previousPending_ = false;
}

double TReplay::NextFrame(TProgramState& state, bool setCamera) {
    if (AtEnd())
        throw std::logic_error("TReplay::NextFrame: the replay is at its end");
    FinishPrevious(state);
    const TRecordedFrame& frame = recording_.Frames[next_];
    Apply(state, next_, 0, frame.InputsBeforeDrawing);
    camera_ = frame.Camera;
    if (setCamera) {
        state.CameraRotation = camera_.Rotation;
        state.CameraZoom = camera_.Zoom;
    }
    ++next_;
    previousPending_ = true;
    return frame.WallSeconds;
}

TReplay::TOutcome TReplay::Finish(TProgramState& state) {
    FinishPrevious(state);
    // Only after FinishPrevious, which finds its frame through next_.
    next_ = recording_.Frames.size();
    if (!recording_.ClosingDigest)
        return TOutcome::CutShort;
    return BoneMatrixDigest(state) == *recording_.ClosingDigest ? TOutcome::Exact
                                                                : TOutcome::Different;
}

const char* ReplayOutcomeText(TReplay::TOutcome outcome) {
    switch (outcome) {
    case TReplay::TOutcome::Exact:
        return "replayed exactly";
    case TReplay::TOutcome::Different:
        return "this recording plays differently on this build";
    case TReplay::TOutcome::CutShort:
        return "the recording was cut short: played up to its last complete frame";
    }
    return "";
}
