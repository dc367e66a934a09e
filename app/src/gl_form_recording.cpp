// The main window's moments and recordings: F5 saves the moment, F9 starts and stops recording
// (the window closing stops it too), a file opened plays back in the window at the pace it was
// recorded, with P, O and R acting on the playback, and the world goes on live at its end; a
// file dropped on the window is opened the same way.
#include "app/gl_form.h"
#include "app/recording_file.h"
#include "app/screenshot.h"
#include "app/world_control.h"
#include "platform/clock.h"
#include "platform/file_read.h"
#include "platform/new_file.h"
#include "platform/pictures_folder.h"
#include "render/windows1252.h"

#include <ctime>
#include <stdexcept>

namespace {

// Fractions of a second are cut off, not rounded, and minutes run on past an hour: 65.9 gives
// "1:05" and 3600 gives "60:00".
std::string Clock(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    const long long s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

} // namespace

// The two counter readings are subtracted as integers before any conversion, so the precision of a
// large counter value is not lost. The result has a meaning only once StartRecording has set
// RecordingStart.
double TGLForm::RecordingSeconds(std::int64_t reading) const {
    return static_cast<double>(static_cast<long double>(reading - RecordingStart) /
                               State.PerfFrequency);
}

// The digest of the bone matrices is saved with the moment, so that OpenRecording can tell whether
// putting the moment back gives the same bones.
void TGLForm::SaveMoment() {
    try {
        const auto path = SaveMomentFile(VideosFolder(), ScreenshotStem(std::time(nullptr)),
                                         TakeMoment(State, Camera()), BoneMatrixDigest(State));
        ShowNotice({"Moment saved", Utf8ToWindows1252(path.string())});
    } catch (const EWriteError& error) {
        ShowNotice({Utf8ToWindows1252("Moment not saved: " + error.Reason()),
                    Utf8ToWindows1252(error.Path().string())});
    }
}

void TGLForm::StartRecording() {
    // A recording and a playback exclude each other: this refuses to record during a playback, and
    // FormDropFile refuses to open a file during a recording.
    if (Recorder || Playback)
        return;
    try {
        const auto folder = VideosFolder();
        // If the constructor throws, the assignment never happens and Recorder stays null, so no
        // half-started recording is left behind.
        Recorder = std::make_unique<TSessionRecorder>(State, Camera(), folder,
                                                      ScreenshotStem(std::time(nullptr)));
        // Read after the recorder is made, so the time spent on creating it does not count as
        // recorded time.
        RecordingStart = QueryPerformanceCounter();
        ShowNotice({"Recording (F9 stops) into", Utf8ToWindows1252(folder.string())});
    } catch (const EWriteError& error) {
        ShowNotice({Utf8ToWindows1252("Recording not started: " + error.Reason()),
                    Utf8ToWindows1252(error.Path().string())});
    }
}

void TGLForm::StopRecording() {
    if (!Recorder)
        return;
    // Moved out of the member first, so Recorder is null whether Stop succeeds or throws, and a
    // second call returns at once. The local keeps the object alive for FrameCount below.
    const auto recorder = std::move(Recorder);
    try {
        const auto path = recorder->Stop(RecordingSeconds(QueryPerformanceCounter()), Camera());
        ShowNotice({"Recording saved (" + std::to_string(recorder->FrameCount()) + " frames)",
                    Utf8ToWindows1252(path.string())});
    } catch (const EWriteError& error) {
        ShowNotice({Utf8ToWindows1252("Recording not finished: " + error.Reason()),
                    Utf8ToWindows1252(error.Path().string())});
    }
}

// A moment is put into State and is done with, without a Playback. A recording becomes the
// Playback, which RecordingBeforeDrawing then advances frame by frame.
void TGLForm::OpenRecording(TRecording recording, const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (recording.IsMoment) {
        PutMoment(State, recording.Start);
        // The bones where the moment had them, or this build puts them otherwise.
        const bool same = BoneMatrixDigest(State) == recording.ClosingDigest;
        ShowNotice(
            {same ? "Opened the moment" : "Opened the moment, which this build puts otherwise",
             Utf8ToWindows1252(name)});
        return;
    }
    // This and the frame count must be read before the recording is moved into the TReplay. A
    // recording without a closing digest is taken as cut short.
    const bool cutShort = !recording.ClosingDigest;
    const std::size_t frames = recording.Frames.size();
    Playback = std::make_unique<TReplay>(std::move(recording));
    Playback->Start(State);
    PlaybackSeconds = 0;
    // The playback clock starts here: the next RecordingBeforeDrawing adds the time since this
    // reading.
    PlaybackReading = QueryPerformanceCounter();
    PlaybackPaused = false;
    PlaybackCameraTaken = false;
    ShowNotice({cutShort ? "Playing, cut short: up to its last complete frame (" +
                               std::to_string(frames) + " frames)"
                         : "Playing",
                Utf8ToWindows1252(name)});
}

// Everything that can refuse the file comes before the running playback is dropped, so a file that
// cannot be opened leaves that playback going.
void TGLForm::FormDropFile(const std::string& path) {
    if (Recorder) {
        ShowNotice({"Recording: F9 stops it, then a file can be opened", {}});
        return;
    }
    TRecording recording;
    try {
        recording = ReadRecordingFile(path);
    } catch (const ERecordingFileError& error) {
        application_.MessageBox("Cannot open " + path + ":\n" + error.Reason());
        return;
    }
    // A file with exactly as many figures as the limit still opens; one more is refused before
    // State is touched.
    if (const std::size_t figures = MostFigures(recording); figures > State.RagDollLimit) {
        application_.MessageBox("Cannot open " + path + ":\nit has " + std::to_string(figures) +
                                " figures, more than the " + std::to_string(State.RagDollLimit) +
                                " of this run (vorrix --limit " + std::to_string(figures) +
                                " opens it)");
        return;
    }
    Playback.reset();
    OpenRecording(std::move(recording), path);
}

// State is not touched, so the world stays as the last applied frame left it.
void TGLForm::EndPlayback(const TNotice& notice) {
    Playback.reset();
    PlaybackCameraTaken = false;
    ShowNotice(notice);
}

void TGLForm::RecordingBeforeDrawing(std::int64_t frameStart) {
    if (Playback) {
        const double elapsed = static_cast<double>(
            static_cast<long double>(frameStart - PlaybackReading) / State.PerfFrequency);
        // Taken over even while paused, otherwise the whole pause would be added at once when the
        // playback runs again.
        PlaybackReading = frameStart;
        if (!PlaybackPaused)
            PlaybackSeconds += elapsed;
        try {
            // Tested before any frame is applied, so the end is handled one call after the last
            // frame. Finish runs while the arguments are built, before EndPlayback destroys the
            // TReplay.
            if (Playback->AtEnd()) {
                // Its last frame has been shown: the world goes on live from here.
                EndPlayback({ReplayOutcomeText(Playback->Finish(State)), {}});
            } else {
                // Applies each frame that is due, so a slow display catches up: at 0.050 s, frames
                // at 0.033 and 0.050 are applied and one at 0.066 waits. The flag is false once
                // the user has taken the camera.
                while (!Playback->AtEnd() && Playback->NextWallSeconds() <= PlaybackSeconds)
                    Playback->NextFrame(State, !PlaybackCameraTaken);
            }
        } catch (const std::runtime_error& error) {
            EndPlayback(
                {std::string(ReplayOutcomeText(TReplay::TOutcome::Different)) + ": " + error.what(),
                 {}});
        }
    }
    if (Recorder) {
        // The held point's target as this frame draws it (the frame's advance sets it again): so
        // a playback draws the held point where this frame does, also while paused.
        if (const auto target = State.HeldFigure.NextTarget(State.World, Camera()))
            ApplyWorldInput(State, {.Kind = TWorldInput::TKind::Target, .Point = *target});
        Recorder->BeginFrame(RecordingSeconds(frameStart), Camera());
    }
}

void TGLForm::RecordingAfterFrame() {
    if (!Recorder)
        return;
    try {
        Recorder->EndFrame();
    } catch (const EWriteError& error) {
        // Dropped without Stop, so the next frames go on without any attempt to write.
        Recorder.reset();
        ShowNotice({Utf8ToWindows1252("Recording stopped: " + error.Reason()),
                    Utf8ToWindows1252(error.Path().string())});
    }
}

// Needs a Playback, which it uses unchecked. True means the key is dealt with here, false leaves
// it to the caller. O is handled before the test for repeats, so holding it keeps stepping.
bool TGLForm::PlaybackKey(TKeyCode key, bool repeat) {
    switch (key) {
    case KeyO: // one recorded frame at a time
        PlaybackPaused = true;
        if (!Playback->AtEnd())
            PlaybackSeconds = Playback->NextFrame(State, !PlaybackCameraTaken);
        else
            PlaybackSeconds = Playback->EndWallSeconds() + 1;
        return true;
    case KeyLeft:
    case KeyRight:
    case KeyHome:
    case KeyEnd:
        // The history as always; the world goes on live from what it shows.
        if (!repeat)
            EndPlayback({"Playback left at frame " + std::to_string(Playback->FramesApplied()) +
                             " of " + std::to_string(Playback->FrameCount()),
                         {}});
        return false;
    default:
        break;
    }
    // A held key acts no further here: its repeats count as dealt with, except those of F5.
    if (repeat)
        return key != KeyF5;
    switch (key) {
    case KeyP:
        PlaybackPaused = !PlaybackPaused;
        return true;
    case KeyR: // the recording's camera again
        PlaybackCameraTaken = false;
        // Copied at once, as no new frame comes to bring the camera while the playback is paused.
        State.CameraRotation = Playback->Camera().Rotation;
        State.CameraZoom = Playback->Camera().Zoom;
        return true;
    case KeyMinus:
    case KeyPadMinus:
    case KeyEquals:
    case KeyPadPlus:
    case KeyT:
    case KeyF9:
        return true; // the recording's own
    default:
        return false;
    }
}

std::string TGLForm::RecordingMark() const {
    if (Recorder)
        return "REC " + Clock(RecordingSeconds(QueryPerformanceCounter())) + " - F9 stops";
    if (Playback)
        return std::string(PlaybackPaused ? "Playback paused " : "Playing ") +
               Clock(PlaybackSeconds) + " of " + Clock(Playback->EndWallSeconds()) +
               " - P pauses, O steps, R: the recording's camera";
    return {};
}
