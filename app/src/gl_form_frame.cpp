// The frame loop: one frame per idle event, drawn, presented, then the world advanced by the
// The frame loop: one frame per idle event, drawn, presented, then the world advanced by the
// time factor times this frame's drawing time, or in real time times the wall-clock time since
// the last frame began (the held figure's target set first, from the camera just drawn), and the
// frame rate and the statistics recomputed every 500 ms or more. Paused (or a playback held), the
// world stays and frames go on at most 60 a second, fewer while no input comes; a window that
// cannot be seen draws nothing. A recording notes each frame; a playback applies the recorded
// frames due before drawing, in place of the advance.
#include "app/gl_form.h"
#include "app/overlay_text.h"
#include "app/screenshot.h"
#include "app/world_control.h"
#include "physics/newton_diagnostics.h"
#include "platform/checked_math.h"
#include "platform/clock.h"
#include "platform/gl_context.h"
#include "render/camera.h"
#include "render/frame_capture.h"
#include "trace.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr long double MsPerSecond = 1000.0L;

} // namespace

void TGLForm::DrawFrame() {
    // Where the cursor is now, also while the world stands still (played back: where the
    // recording had it).
    if (State.HeldFigure.Holding() && !Playback)
        State.HeldFigure.Follow(Camera());
    const TOverlayContent content =
        OverlayContent(State, Statistics.Shown(), CurrentNotice(), RecordingMark());
    Drawing->Draw(ClientWidth(), ClientHeight(), FPS, &content);
    // For watching from outside: the overlay's rectangles, each time they change.
    std::string described = DescribeLayout(Drawing->Layout(), ClientWidth(), ClientHeight());
    if (described != describedLayout_)
        TraceLine(described);
    describedLayout_ = std::move(described);
}

void TGLForm::TraceFirstTouch() {
    // A world with figures only touching the static boxes or each other: any contact is a touch.
    std::vector<TContactReading> contacts;
    NewtonWorldReadContacts(State.World, contacts);
    if (!touching_ && !contacts.empty())
        TraceLine("touch ragdolls=" + std::to_string(State.RagDolls.size()));
    touching_ = !contacts.empty();
}

void TGLForm::ApplicationEventsIdle(bool& done) {
    // Done stays true: the loop sleeps until an event, such as the window coming back.
    if (!Visible())
        return;
    const std::int64_t startReading = QueryPerformanceCounter();
    // Nothing moves while paused, or while a playback is held (whatever the recording's world
    // was doing).
    if (Playback ? PlaybackPaused : State.Paused) {
        // Nothing moves but what the input moves: 60 frames a second are plenty, and with no
        // input a few keep the frame rate honest. The wait for the next one lets input in at once.
        const bool quiet = application_.DispatchedEvents() == eventsAtLastFrame_ &&
                           CurrentNotice() == noticeAtLastFrame_ && ScreenshotsRequested == 0;
        const long double due =
            static_cast<long double>(LastFrameStart) +
            (quiet ? PausedQuietFrameSeconds : PausedFrameSeconds) * State.PerfFrequency;
        if (static_cast<long double>(startReading) < due) {
            const long double ms =
                (due - static_cast<long double>(startReading)) * MsPerSecond / State.PerfFrequency;
            application_.WaitForEvent(static_cast<std::uint32_t>(std::ceil(ms)));
            done = false;
            return;
        }
    }
    const std::int64_t previousStart = std::exchange(LastFrameStart, startReading);
    eventsAtLastFrame_ = application_.DispatchedEvents();
    noticeAtLastFrame_ = CurrentNotice();

    // The recorded frames due by now; a recording notes the frame about to be drawn.
    RecordingBeforeDrawing(startReading);
    DrawFrame();
    const std::int32_t width = ClientWidth();
    const std::int32_t height = ClientHeight();
    // Read before the swap, which leaves the back buffer undefined; saved after the timed part.
    // Each F12 press its own file: several presses within one frame go to the frames after it.
    const bool screenshotTaken = ScreenshotsRequested > 0;
    if (screenshotTaken)
        --ScreenshotsRequested;
    std::vector<std::uint8_t> screenshot;
    if (screenshotTaken)
        screenshot = ReadBackBuffer(width, height);
    SwapGLBuffers(DC);

    done = false;
    FrameCount = CheckedAdd(FrameCount, 1);

    // The step covers this frame's drawing only, not the physics or the time between frames.
    const std::int64_t endReading = QueryPerformanceCounter();
    const long double seconds =
        static_cast<long double>(CheckedSub(endReading, startReading)) / State.PerfFrequency;
    // In real time the step covers the whole time since the last frame began instead.
    const long double wallSeconds =
        previousStart == 0 ? 0.0L
                           : static_cast<long double>(CheckedSub(startReading, previousStart)) /
                                 State.PerfFrequency;
    std::int64_t subSteps = 0;
    bool capped = false;
    if (!State.Paused && !Playback) {
        const long double step =
            (State.RealTime ? wallSeconds : seconds) * State.CurrentTimeFactor().Value();
        capped = step > static_cast<long double>(kNewtonMaxSubSteps) * kNewtonSubStep;
        subSteps = AdvanceWorld(State, static_cast<float>(step), Camera());
    }
    if (Tracing())
        TraceFirstTouch();
    State.Speed.AddFrame(static_cast<double>(wallSeconds),
                         static_cast<double>(subSteps) * kNewtonSubStep, capped);
    const long double physicsSeconds =
        static_cast<long double>(CheckedSub(QueryPerformanceCounter(), endReading)) /
        State.PerfFrequency;
    RecordingAfterFrame();
    Statistics.AddFrame(static_cast<double>(seconds), static_cast<double>(physicsSeconds),
                        subSteps);

    if (screenshotTaken)
        ShowNotice(SaveScreenshot(width, height, screenshot));

    // Unsigned differences: the tick count's wrap after 2^32 ms changes nothing.
    std::uint32_t elapsed = GetTickCount() - LastFPSTick;
    if (elapsed < FrameRatePeriodMs)
        return;
    elapsed = GetTickCount() - LastFPSTick;
    FPS = static_cast<float>(static_cast<long double>(FrameCount) / elapsed * MsPerSecond);
    FrameCount = 0;
    LastFPSTick = GetTickCount();
    Statistics.EndPeriod(NewtonWorldGetStageProfile(State.World),
                         static_cast<double>(elapsed / MsPerSecond));
}
