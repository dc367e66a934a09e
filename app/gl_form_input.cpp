// Input: Enter drops a ragdoll (up to MaxRagDolls), Escape closes the window, a left drag turns
// the camera with the cursor wrapped at the window's edges, the wheel zooms.
#include "app/gl_form.h"
#include "physics/uniform_random.h"
#include "platform/checked_math.h"
#include "platform/message_box.h"

namespace {

constexpr char32_t KeyEnter = 13;
constexpr char32_t KeyEscape = 27;
constexpr long double SpawnSpread = 5.0L;
constexpr float SpawnHeight = 60.0f;
constexpr long double DegreesPerPixel = 0.25L;
constexpr long double ZoomPerWheelUnit = 0.1L;

// A cursor this close to an edge jumps to the far side, this far from the opposite edge.
constexpr std::int32_t LeftMargin = 15, RightMargin = 15, TopMargin = 35, BottomMargin = 15;
constexpr std::int32_t FromRightAfterWrap = 17, FromLeftAfterWrap = 17;
constexpr std::int32_t FromBottomAfterWrap = 17, FromTopAfterWrap = 37;

// Spread * a - Spread * b, in extended precision, rounded once to single.
float SpawnOffset(long double a, long double b) {
    return static_cast<float>(SpawnSpread * a - SpawnSpread * b);
}

} // namespace

void TGLForm::FormKeyPress(char32_t& key) {
    if (key == KeyEnter) {
        if (State.RagDolls.size() >= MaxRagDolls) {
            ShowMessageBox(ApplicationTitle, "Maximum of 100 ragdolls reached!");
            return;
        }
        const long double r1 = UniformRandom();
        const long double r2 = UniformRandom();
        const long double r3 = UniformRandom();
        const long double r4 = UniformRandom();
        const TVector3 position{SpawnOffset(r1, r2), SpawnHeight, SpawnOffset(r3, r4)};
        // Created before it is stored, so a failed creation leaves no empty slot behind.
        auto ragDoll = std::make_unique<TRagDoll>(State.World, position);
        State.RagDolls.push_back(std::move(ragDoll));
    } else if (key == KeyEscape) {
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

        const std::int32_t left = Left();
        const std::int32_t top = Top();
        const std::int32_t width = ClientWidth();
        const std::int32_t height = ClientHeight();
        if (p.X < CheckedAdd(left, LeftMargin))
            SetCursorPos(CheckedSub(CheckedAdd(left, width), FromRightAfterWrap), p.Y);
        if (p.X > CheckedSub(CheckedAdd(left, width), RightMargin))
            SetCursorPos(CheckedAdd(left, FromLeftAfterWrap), p.Y);
        if (p.Y < CheckedAdd(top, TopMargin))
            SetCursorPos(p.X, CheckedSub(CheckedAdd(top, height), FromBottomAfterWrap));
        if (p.Y > CheckedSub(CheckedAdd(top, height), BottomMargin))
            SetCursorPos(p.X, CheckedAdd(top, FromTopAfterWrap));
    }
    // Read again after any wrap, so the jump adds no rotation.
    State.LastMousePos = GetCursorPos();
}

void TGLForm::FormMouseWheel(TShiftState, std::int32_t wheelDelta, TPoint, bool& handled) {
    State.CameraZoom = static_cast<float>(State.CameraZoom + wheelDelta * ZoomPerWheelUnit);
    handled = true;
}
