// Recording what the user does, as it happens: the moment recording began, then frame by frame
// the inputs that changed the world (ApplyWorldInput logs them), the camera each frame was drawn
// with and when it began, written to a recording file as it goes; stopped, the closing digest
// of every bone matrix and the file's own name. The main window drives it (F9); tests can,
// without a window.
#pragma once

#include "app/program_state.h"
#include "app/recording_file.h"
#include "render/camera.h"

#include <filesystem>
#include <string>

class TSessionRecorder {
public:
    // Starts: the moment taken and put back into the world it came from (RestartFromMoment: the
    // world goes on as a replay of it will, the history afresh from it), the file created in
    // folder (TRecordingWriter), state's inputs logged. EInOutError when the file cannot be
    // made; nothing has changed then.
    TSessionRecorder(TProgramState& state, const TCamera& camera,
                     const std::filesystem::path& folder, const std::string& stem);
    // Unstopped, the recording is abandoned (its temporary file goes); logging ends.
    ~TSessionRecorder();
    TSessionRecorder(const TSessionRecorder&) = delete;
    TSessionRecorder& operator=(const TSessionRecorder&) = delete;

    // A frame is about to be drawn with camera, wallSeconds after recording began: the inputs
    // since the last frame came before its drawing.
    void BeginFrame(double wallSeconds, const TCamera& camera);
    // The frame is done (drawn, the world advanced): it goes into the file. EInOutError when it
    // cannot be written; the recording is then to be abandoned.
    void EndFrame();

    // Stops: inputs after the last frame go into one more frame, then the closing digest; the
    // file gets its own name. Returns its path.
    std::filesystem::path Stop(double wallSeconds, const TCamera& camera);

    const std::filesystem::path& PartPath() const { return writer_.PartPath(); }
    std::size_t FrameCount() const { return writer_.FrameCount(); }
    std::uint64_t Bytes() const { return writer_.Bytes(); }

private:
    TSessionRecorder(TProgramState& state, const TMoment& start,
                     const std::filesystem::path& folder, const std::string& stem);

    TProgramState& state_;
    TRecordingWriter writer_;
    TRecordedFrame frame_;
};
