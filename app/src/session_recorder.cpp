/*
 * Records a running session frame by frame through the state's input log. The constructor restarts
 * the state from the start moment and turns logging on; then each frame needs BeginFrame before
 * its drawing and EndFrame after it, and Stop closes the file with the digest of the bones.
 */
#include "app/session_recorder.h"

TSessionRecorder::TSessionRecorder(TProgramState& state, const TCamera& camera,
                                   const std::filesystem::path& folder, const std::string& stem)
    : TSessionRecorder(state, TakeMoment(state, camera), folder, stem) {}

TSessionRecorder::TSessionRecorder(TProgramState& state, const TMoment& start,
                                   const std::filesystem::path& folder, const std::string& stem)
    : state_(state), writer_(folder, stem, start) {
    RestartFromMoment(state, start);
    state.InputLog.clear();
    state.LoggingInputs = true;
}

TSessionRecorder::~TSessionRecorder() {
    state_.LoggingInputs = false;
    state_.InputLog.clear();
}

void TSessionRecorder::BeginFrame(double wallSeconds, const TCamera& camera) {
    frame_.WallSeconds = wallSeconds;
    frame_.Camera = camera;
    frame_.InputsBeforeDrawing = static_cast<std::uint32_t>(state_.InputLog.size());
}

void TSessionRecorder::EndFrame() {
    frame_.Inputs = std::move(state_.InputLog);
    // A moved-from vector may hold anything, so it is emptied explicitly for the next frame.
    state_.InputLog.clear();
    writer_.AddFrame(frame_);
}

std::filesystem::path TSessionRecorder::Stop(double wallSeconds, const TCamera& camera) {
    // Inputs since the last EndFrame get a frame of their own; without it the digest would cover
    // changes that a replay never makes.
    if (!state_.InputLog.empty()) {
        BeginFrame(wallSeconds, camera);
        EndFrame();
    }
    state_.LoggingInputs = false;
    return writer_.Finish(BoneMatrixDigest(state_));
}
