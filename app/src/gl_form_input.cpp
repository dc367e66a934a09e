// Input: Enter drops a ragdoll (up to the ragdoll limit), Escape closes the window, a left drag turns
// the camera with the cursor wrapped at the window's edges, the wheel zooms, a right drag holds
// and throws a figure, F11 switches between full screen and the window. The viewer's keys come
// as key presses, whatever Shift or Caps Lock make of them: P pauses and runs, O steps, - and =
// (and the keypad's - and +) halve and double the time factor, T switches real time, R resets,
// C brings the camera home, Left and Right go through the history while paused (faster the
// longer held), Home and End jump to its ends, F1, F2 and F3 switch the help, the statistics and
// the debug view, 1 to 5 the debug view's layers, F12 saves a screenshot, F5 saves the moment,
// F9 starts and stops recording. O, Left and Right repeat while held down; the others act once a
// press. Whatever changes the world goes through ApplyWorldInput, so a recording has it. During
// playback Enter and the right button do nothing (the recording's own are played), and turning
// or zooming takes the camera from the recording.
#include "app/gl_form.h"
#include "app/screenshot.h"
#include "app/world_control.h"
#include "physics/ragdoll_spawn.h"
#include "platform/checked_math.h"
#include "platform/clock.h"
#include "render/number_format.h"
#include "trace.h"

#include <cmath>
#include <string>

namespace {

constexpr char32_t KeyEnter = 13;
constexpr char32_t KeyEscape = 27;
constexpr double DegreesPerPixel = 0.25;
constexpr double ZoomPerWheelUnit = 0.1;

// A cursor this close to an edge jumps to the far side, this far from the opposite edge.
constexpr std::int32_t LeftMargin = 15, RightMargin = 15, TopMargin = 35, BottomMargin = 15;
constexpr std::int32_t FromRightAfterWrap = 17, FromLeftAfterWrap = 17;
constexpr std::int32_t FromBottomAfterWrap = 17, FromTopAfterWrap = 37;

std::string RagDollCountLine(const char* what, std::size_t count) {
    return std::string(what) + " ragdolls=" + std::to_string(count);
}

} // namespace

std::string RagDollLimitMessage(std::size_t ragDollLimit) {
    return "Maximum of " + std::to_string(ragDollLimit) + " ragdolls reached!";
}

void TGLForm::FormKeyPress(char32_t& key) {
    if (key == KeyEnter && Playback)
        return; // the recording's figures only
    if (key == KeyEnter) {
        if (State.RagDolls.size() >= State.RagDollLimit) {
            TraceLine(RagDollCountLine("limit", State.RagDolls.size()));
            // Frames go on behind the box; the form takes no input until it is dismissed.
            application_.MessageBox(RagDollLimitMessage(State.RagDollLimit),
                                    TApplication::TIdleWhileOpen::Fire);
            return;
        }
        ApplyWorldInput(State, {.Kind = TWorldInput::TKind::Drop});
        TraceLine(RagDollCountLine("spawn", State.RagDolls.size()));
    } else if (key == KeyEscape) {
        TraceLine("close");
        Close();
    }
}

void TGLForm::FormMouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
    if (shift & ssLeft) {
        PlaybackCameraTaken = Playback != nullptr;
        const TPoint p = GetCursorPos();
        TVector3& rotation = State.CameraRotation;
        rotation.x = static_cast<float>(rotation.x +
                                        CheckedSub(p.Y, State.LastMousePos.Y) * DegreesPerPixel);
        rotation.y = static_cast<float>(rotation.y +
                                        CheckedSub(p.X, State.LastMousePos.X) * DegreesPerPixel);
        State.LastMousePos = p;

        // Each test looks at p as read above, so in a corner the vertical move, made last,
        // puts the cursor back at p.X.
        const std::int32_t left = Left();
        const std::int32_t top = Top();
        const std::int32_t right = CheckedAdd(left, ClientWidth());
        const std::int32_t bottom = CheckedAdd(top, ClientHeight());
        if (p.X < CheckedAdd(left, LeftMargin))
            SetCursorPos(CheckedSub(right, FromRightAfterWrap), p.Y);
        if (p.X > CheckedSub(right, RightMargin))
            SetCursorPos(CheckedAdd(left, FromLeftAfterWrap), p.Y);
        if (p.Y < CheckedAdd(top, TopMargin))
            SetCursorPos(p.X, CheckedSub(bottom, FromBottomAfterWrap));
        if (p.Y > CheckedSub(bottom, BottomMargin))
            SetCursorPos(p.X, CheckedAdd(top, FromTopAfterWrap));
    }
    // Read again after any wrap, so the jump adds no rotation.
    State.LastMousePos = GetCursorPos();

    if (State.HeldFigure.Holding()) {
        if (shift & ssRight)
            State.HeldFigure.MoveCursor({x, y});
        else
            ReleaseFigure(State); // the button went up where we did not see it
    }
}

void TGLForm::FormMouseDown(TMouseButton button, TShiftState shift, std::int32_t x,
                            std::int32_t y) {
    if (button == TMouseButton::mbRight && Playback)
        return; // the recording's hands only
    if (button == TMouseButton::mbRight)
        TakeFigure(State, Camera(), {x, y}, shift & ssLeft);
    else if (button == TMouseButton::mbLeft)
        State.HeldFigure.Pin(true, Camera());
}

void TGLForm::FormMouseUp(TMouseButton button, TShiftState, std::int32_t x, std::int32_t y) {
    if (button == TMouseButton::mbRight) {
        ReleaseFigure(State);
    } else if (button == TMouseButton::mbLeft) {
        State.HeldFigure.MoveCursor({x, y});
        State.HeldFigure.Pin(false, Camera());
    }
}

void TGLForm::FormDeactivate() {
    ReleaseFigure(State);
}

void TGLForm::FormKeyDown(TKeyCode key, TShiftState) {
    // Viewport and projection follow the new client size from the next frame.
    if (key == KeyF11)
        SetFullScreen(!FullScreen());
    else
        ViewerKey(key, false);
}

void TGLForm::FormKeyRepeat(TKeyCode key, TShiftState) {
    ViewerKey(key, true);
}

void TGLForm::TraceHistoryCursor() const {
    TraceLine("history back=" + std::to_string(State.History.Size() - 1 - State.History.Cursor()) +
              " seconds=" + FormatFixed(State.History.SecondsBack(), 2) +
              " of=" + FormatFixed(State.History.Seconds(), 2) +
              " ragdolls=" + std::to_string(State.RagDolls.size()));
}

void TGLForm::TravelHistory(TKeyCode key, bool repeat) {
    const int direction = key == KeyLeft ? -1 : 1;
    bool moved = false;
    if (!repeat || key != historyHoldKey_) {
        if (direction < 0 && !State.Paused && !repeat)
            ApplyWorldInput(State, {.Kind = TWorldInput::TKind::Pause, .Value = 1});
        historyHoldKey_ = key;
        historyHoldStart_ = GetTickCount();
        historyHoldTravelled_ = 0;
        moved = direction < 0 ? HistoryBack(State) : HistoryForward(State);
    } else {
        // The longer the key is held, the further each repeat goes, whatever the repeat rate.
        const double held = static_cast<double>(GetTickCount() - historyHoldStart_) / 1000.0;
        const double before = State.History.SecondsBack();
        moved = HistoryTravel(State, direction, HistoryTravelAfter(held) - historyHoldTravelled_);
        historyHoldTravelled_ += std::abs(State.History.SecondsBack() - before);
    }
    if (moved)
        HistoryMoved();
}

void TGLForm::HistoryMoved() {
    LogHistoryJump(State);
    TraceHistoryCursor();
}

void TGLForm::ViewerKey(TKeyCode key, bool repeat) {
    if (Playback && PlaybackKey(key, repeat))
        return;
    // Held down, stepping and the history go on; everything else acts once a press.
    switch (key) {
    case KeyO:
        StepWorld(State, Camera());
        TraceLine("step history=" + std::to_string(State.History.Size()));
        return;
    case KeyLeft:
    case KeyRight:
        TravelHistory(key, repeat);
        return;
    default:
        break;
    }
    if (repeat)
        return;
    switch (key) {
    case KeyP:
        ApplyWorldInput(State, {.Kind = TWorldInput::TKind::Pause, .Value = State.Paused ? 0 : 1});
        TraceLine(State.Paused ? "pause" : "run");
        break;
    case KeyR:
        ApplyWorldInput(State, {.Kind = TWorldInput::TKind::Reset});
        TraceLine(RagDollCountLine("reset", State.RagDolls.size()));
        break;
    case KeyT:
        ApplyWorldInput(State,
                        {.Kind = TWorldInput::TKind::RealTime, .Value = State.RealTime ? 0 : 1});
        TraceLine(State.RealTime ? "real time" : "paced by drawing");
        break;
    case KeyC:
        PlaybackCameraTaken = Playback != nullptr;
        State.CameraHome();
        TraceLine("camera home");
        break;
    case KeyHome:
        if (HistoryOldest(State))
            HistoryMoved();
        break;
    case KeyEnd:
        if (HistoryNewest(State))
            HistoryMoved();
        break;
    case KeyMinus:
    case KeyPadMinus:
        ApplyWorldInput(State, {.Kind = TWorldInput::TKind::TimeFactor,
                                .Value = State.CurrentTimeFactor().Shift() - 1});
        break;
    case KeyEquals:
    case KeyPadPlus:
        ApplyWorldInput(State, {.Kind = TWorldInput::TKind::TimeFactor,
                                .Value = State.CurrentTimeFactor().Shift() + 1});
        break;
    case KeyF1:
        State.ShowHelp = !State.ShowHelp;
        break;
    case KeyF2:
        State.ShowStatistics = !State.ShowStatistics;
        break;
    case KeyF3:
        State.ShowDebugView = !State.ShowDebugView;
        break;
    case KeyF12:
        ScreenshotsRequested = CheckedAdd(ScreenshotsRequested, 1);
        break;
    case KeyF5:
        SaveMoment();
        break;
    case KeyF9:
        if (Recording())
            StopRecording();
        else
            StartRecording();
        break;
    default:
        if (key >= Key1 && key <= Key5 && State.ShowDebugView)
            State.DebugLayers.Toggle(static_cast<TDebugLayer>(key - Key1));
        break;
    }
}

void TGLForm::ShowNotice(TNotice notice) {
    TraceLine(notice.Sentence());
    Notice = std::move(notice);
    NoticeUntil = GetTickCount() + ScreenshotNoticeMs;
}

TNotice TGLForm::CurrentNotice() const {
    // Signed difference: the tick count's wrap changes nothing.
    if (Notice.Empty() || static_cast<std::int32_t>(NoticeUntil - GetTickCount()) <= 0)
        return {};
    return Notice;
}

void TGLForm::FormMouseWheel(TShiftState, std::int32_t wheelDelta, TPoint, bool& handled) {
    PlaybackCameraTaken = Playback != nullptr;
    State.CameraZoom = static_cast<float>(State.CameraZoom + wheelDelta * ZoomPerWheelUnit);
    handled = true;
}
