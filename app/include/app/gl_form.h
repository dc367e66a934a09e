// The main window: its GL context, the start-up that builds the scene (FormCreate), the
// tear-down (FormDestroy), the frame loop run at idle time and the input handlers, the viewer's
// keys among them (pause, step, time factor, reset, history, overlays, screenshot).
#pragma once

#include "app/frame_drawing.h"
#include "app/frame_statistics.h"
#include "app/notice.h"
#include "app/overlay_layout.h"
#include "app/program_constants.h"
#include "app/program_state.h"
#include "app/recording.h"
#include "app/replay.h"
#include "app/session_recorder.h"
#include "platform/application.h"
#include "platform/form.h"
#include "render/camera.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What Enter shows once ragDollLimit figures exist.
std::string RagDollLimitMessage(std::size_t ragDollLimit);

class TGLForm : public TForm {
public:
    // Creates the window with its designed properties and runs FormCreate, with room for
    // ragDollLimit figures (1 to LargestRagDollLimit), the most Enter drops. An error of either
    // propagates, after whatever FormCreate had built has been torn down again.
    explicit TGLForm(TApplication& application, std::size_t ragDollLimit = DefaultRagDollLimit);
    // Runs FormDestroy.
    ~TGLForm() override;

    // Start-up and tear-down. FormDestroy may run on a partly built form and runs only once.
    void FormCreate();
    void FormDestroy();

    // One frame: draw, present, step the physics by the time factor times the drawing time
    // (unless paused), count frames. Paused, a frame comes at most every PausedFrameSeconds,
    // and only every PausedQuietFrameSeconds while no event came in and the notice stayed as it
    // was (nothing but the frame-rate text could change): a call before then waits for an event
    // or that moment and draws nothing. A window that cannot be seen (minimised, hidden) draws
    // nothing and leaves done true, so the loop sleeps until the next event.
    void ApplicationEventsIdle(bool& done);
    static constexpr double PausedFrameSeconds = 1.0 / 60.0;
    static constexpr double PausedQuietFrameSeconds = 0.25;

    void FormKeyPress(char32_t& key);
    void FormKeyDown(TKeyCode key, TShiftState shift);
    void FormKeyRepeat(TKeyCode key, TShiftState shift);
    void FormMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
    void FormMouseWheel(TShiftState shift, std::int32_t wheelDelta, TPoint mousePos, bool& handled);
    void FormDeactivate();

    // The scene's camera as the state and the client area have it now.
    TCamera Camera() const;

    // The frame's picture in the back buffer, drawn as a video's frames are (frame_drawing.h)
    // at the client area's size, with the overlay's texts of this moment. Nothing is presented
    // and nothing moves (the held point's target follows the cursor).
    void DrawFrame();
    // The world alone, from the state's camera, as DrawFrame draws it.
    void RenderScene();

    // The notice the overlay shows now: the last one for ScreenshotNoticeMs, then none.
    TNotice CurrentNotice() const;
    // The overlay's added texts as the last frame laid them out.
    const TOverlayLayout& OverlayLayout() const { return Drawing->Layout(); }

    // A file opened from the command line (or the desktop), read already: a moment goes on from
    // where it was kept, a recording plays back from its start moment.
    void OpenRecording(TRecording recording, const std::filesystem::path& path);
    // A file dropped on the window: opened as OpenRecording opens it (a playback under way
    // ends first); one that cannot be opened gets a message box naming it and the reason, and
    // nothing changes. While recording, nothing is opened: the notice says to stop first.
    void FormDropFile(const std::string& path);
    // F5: the moment saved as a file in the videos folder; the notice says where.
    void SaveMoment();
    // F9: recording starts (a file in the videos folder, written as it goes), or stops and the
    // file gets its name; the notice says where. Stopped also when the window closes.
    void StartRecording();
    void StopRecording();
    bool Recording() const { return Recorder != nullptr; }
    bool PlayingBack() const { return Playback != nullptr; }
    // The overlay's line while recording or playing back; empty otherwise.
    std::string RecordingMark() const;

    std::unique_ptr<TSessionRecorder> Recorder;
    std::int64_t RecordingStart = 0; // counter reading when recording began
    std::unique_ptr<TReplay> Playback;
    double PlaybackSeconds = 0;       // where the playback stands in the recording's time
    std::int64_t PlaybackReading = 0; // counter reading of the last playback frame
    bool PlaybackPaused = false;      // P during playback
    bool PlaybackCameraTaken = false; // turned or zoomed during playback: until R or the end

    SDL_GLContext RC = nullptr;
    SDL_Window* DC = nullptr;
    std::optional<TFrameDrawing> Drawing; // what the frames draw with, from FormCreate on
    std::uint32_t LastFPSTick = 0;
    std::int32_t FrameCount = 0;
    float FPS = 0.0f;
    TFrameStatistics Statistics;           // for F2, over the same periods as FPS
    std::int64_t LastFrameStart = 0;       // counter reading when the last frame began
    std::int32_t ScreenshotsRequested = 0; // F12 presses not saved yet: one a frame
    TNotice Notice;                        // shown until NoticeUntil (tick count)
    std::uint32_t NoticeUntil = 0;

    TProgramState State;

private:
    // A viewer key, first press or (repeat) held down.
    void ViewerKey(TKeyCode key, bool repeat);
    // Left or Right, pressed or repeated.
    void TravelHistory(TKeyCode key, bool repeat);
    void TraceHistoryCursor() const;
    // After a history key moved the cursor: the jump logged (a recording has it), and traced.
    void HistoryMoved();
    // For watching from outside: "touch" when contacts come where there were none.
    void TraceFirstTouch();
    void ShowNotice(TNotice notice);
    // The keys that act otherwise during playback; true when the key is done with.
    bool PlaybackKey(TKeyCode key, bool repeat);
    // The frame loop's parts for recording and playback: before drawing (the recorded frames
    // due by now applied, the frame about to be drawn noted) and after the world advanced.
    void RecordingBeforeDrawing(std::int64_t frameStart);
    void RecordingAfterFrame();
    void EndPlayback(const TNotice& notice);
    double RecordingSeconds(std::int64_t reading) const;

    TApplication& application_;
    bool destroyed_ = false;
    // What the last frame saw: the events dispatched by then and the notice it showed.
    std::uint64_t eventsAtLastFrame_ = 0;
    TNotice noticeAtLastFrame_;
    std::string describedLayout_; // the overlay's layout as last traced
    bool touching_ = false;       // the last frame's world had contacts
    // The hold of Left or Right going on: which, since when (tick count), how far it went.
    TKeyCode historyHoldKey_ = 0;
    std::uint32_t historyHoldStart_ = 0;
    double historyHoldTravelled_ = 0;
};
