// Input: Enter drops a ragdoll (up to MaxRagDolls), Escape closes the window, a left drag turns
// the camera with the cursor wrapped at the window's edges, the wheel zooms.
#include "app/gl_form.h"
#include "app/trace.h"
#include "physics/ragdoll_spawn.h"
#include "platform/checked_math.h"
#include "platform/message_box.h"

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

void TGLForm::FormKeyPress(char32_t& key) {
    if (key == KeyEnter) {
        if (State.RagDolls.size() >= MaxRagDolls) {
            TraceLine(RagDollCountLine("limit", State.RagDolls.size()));
            ShowMessageBox(ApplicationTitle, "Maximum of 100 ragdolls reached!");
            return;
        }
        // Created before it is stored, so a failed creation leaves no empty slot behind.
        auto ragDoll = DropRagDoll(State.World);
        State.RagDolls.push_back(std::move(ragDoll));
        TraceLine(RagDollCountLine("spawn", State.RagDolls.size()));
    } else if (key == KeyEscape) {
        TraceLine("close");
        Close();
    }
}

void TGLForm::FormMouseMove(TShiftState shift, std::int32_t, std::int32_t) {
    if (shift & ssLeft) {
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
}

void TGLForm::FormMouseWheel(TShiftState, std::int32_t wheelDelta, TPoint, bool& handled) {
    State.CameraZoom = static_cast<float>(State.CameraZoom + wheelDelta * ZoomPerWheelUnit);
    handled = true;
}
