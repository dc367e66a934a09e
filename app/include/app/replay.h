// Playing a recording back into the program state, frame by frame: the start moment put in,
// then each recorded frame's inputs applied through ApplyWorldInput as they were live, in two
// halves around the frame's drawing, so that after NextFrame the state shows what that frame
// drew; at the end the world's bone matrices are held to the recording's closing digest. The
// window plays it at the pace of each frame's wall-clock time, a video at its own frame rate.
#pragma once

#include "app/program_state.h"
#include "app/recording.h"

#include <cstddef>

class TReplay {
public:
    enum class TOutcome {
        Exact,     // every bone matrix as the recording closed with
        Different, // the digests differ: this build plays the recording otherwise
        CutShort,  // the file ended early: played up to its last complete frame, no digest
    };

    explicit TReplay(TRecording recording);

    // Puts the start moment into state (PutMoment), camera included.
    // std::invalid_argument when it does not fit this program (see PutMoment).
    void Start(TProgramState& state);

    std::size_t FrameCount() const { return recording_.Frames.size(); }
    // Frames begun so far: the next frame's index.
    std::size_t FramesApplied() const { return next_; }
    bool AtEnd() const { return next_ == recording_.Frames.size(); }
    // The wall-clock time of the next frame (the last one's at the end), in seconds after the
    // recording began.
    double NextWallSeconds() const;
    // The last frame's wall-clock time: how long the recording lasted, near enough.
    double EndWallSeconds() const;

    // The next frame: what the frame before it did after its drawing, then this frame's inputs
    // before its drawing; with setCamera, the camera's rotation and zoom as the frame had them.
    // The state is then as the frame drew it (its client size: Camera()). Returns the frame's
    // wall-clock time. std::runtime_error when an input cannot be applied as recorded (a drop
    // beyond the figure limit, a grab of a figure that is not there).
    double NextFrame(TProgramState& state, bool setCamera = true);
    // The camera of the last frame begun (the start moment's before the first).
    const TCamera& Camera() const { return camera_; }

    // After the last frame: what it did after its drawing, and the world held to the closing
    // digest. The state goes on live from here.
    TOutcome Finish(TProgramState& state);

    const TRecording& Recording() const { return recording_; }

private:
    void Apply(TProgramState& state, std::size_t frame, std::size_t from, std::size_t to);
    void FinishPrevious(TProgramState& state);

    TRecording recording_;
    std::size_t next_ = 0;
    bool previousPending_ = false;
    TCamera camera_{};
};

// The notice that tells how a replay ended.
const char* ReplayOutcomeText(TReplay::TOutcome outcome);
