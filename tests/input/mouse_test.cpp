// The mouse through the real event path, with the pointer moved by another X client as a
// user's mouse would: a left drag turns the camera a quarter degree per pixel, the cursor wraps
// at the window's edges without turning the camera, and the wheel zooms.
#include "cursor_stand_in.h"
#include "input_fixture.h"
#include "other_client_pointer.h"
#include "platform/cursor.h"

#include <climits>

namespace {

// A place given from the window's edges: a non-negative offset counts from the outer left
// (top) edge, a negative one from the client area's right (bottom) edge.
struct Place {
    std::int32_t x, y;
};

} // namespace

class MouseTest : public InputTest {
protected:
    TPoint At(Place p) const {
        return {p.x >= 0 ? form->Left() + p.x : form->Left() + form->ClientWidth() + p.x,
                p.y >= 0 ? form->Top() + p.y : form->Top() + form->ClientHeight() + p.y};
    }

    // The pointer moves to p, and the window hears of it with the left button held or not.
    void MoveTo(TPoint p, bool leftButton) {
        pointer.MoveTo(p.X, p.Y);
        Motion(leftButton);
    }

    // The window hears of a move of the pointer, wherever it is.
    void Motion(bool leftButton) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = form->WindowID();
        e.motion.state = leftButton ? SDL_BUTTON_LMASK : 0;
        Send(e);
    }

    void Wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = form->WindowID();
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        Send(e);
    }

    void ExpectRotation(float x, float y) const {
        EXPECT_EQ(form->State.CameraRotation.x, x);
        EXPECT_EQ(form->State.CameraRotation.y, y);
        EXPECT_EQ(form->State.CameraRotation.z, 0.0f);
    }

    OtherClientPointer pointer;
};

TEST_F(MouseTest, TheCursorIsReadFromTheServerAfterAnotherClientMovedIt) {
    for (const TPoint p : {TPoint{123, 456}, TPoint{0, 0}, TPoint{1279, 1023}, TPoint{640, 17}}) {
        pointer.MoveTo(p.X, p.Y);
        EXPECT_EQ(GetCursorPos(), p);
    }
}

TEST_F(MouseTest, LeftDragTurnsTheCameraAQuarterDegreePerPixel) {
    const TPoint centre = At({320, 240});
    MoveTo(centre, false);
    EXPECT_EQ(form->State.LastMousePos, centre);

    // Without the button a move only refreshes LastMousePos, so the drag starts without a jump.
    const TPoint away{centre.X + 100, centre.Y - 50};
    MoveTo(away, false);
    EXPECT_EQ(form->State.LastMousePos, away);
    ExpectRotation(45, 45);
    MoveTo(centre, false);

    MoveTo({centre.X + 40, centre.Y}, true);
    ExpectRotation(45, 55); // right turns about y
    MoveTo({centre.X + 40, centre.Y + 40}, true);
    ExpectRotation(55, 55); // down turns about x
    MoveTo({centre.X + 39, centre.Y + 37}, true);
    ExpectRotation(54.25f, 54.75f);
    EXPECT_EQ(form->State.LastMousePos, (TPoint{centre.X + 39, centre.Y + 37}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MouseTest, DragWrapsTheCursorAtTheEdgesWithoutTurningTheCamera) {
    const struct {
        const char* what;
        Place from, to;    // the drag's last step
        Place wrapped;     // where the event leaves the cursor
        Place nextWrapped; // where the next event, with no motion, leaves it
    } cases[] = {
        {"left margin", {30, 240}, {14, 240}, {-17, 240}, {-17, 240}},
        {"just clear of the left", {30, 240}, {15, 240}, {15, 240}, {15, 240}},
        {"right margin", {-30, 240}, {-14, 240}, {17, 240}, {17, 240}},
        {"just clear of the right", {-30, 240}, {-15, 240}, {-15, 240}, {-15, 240}},
        {"top margin", {320, 60}, {320, 34}, {320, -17}, {320, -17}},
        {"just clear of the top", {320, 60}, {320, 35}, {320, 35}, {320, 35}},
        {"bottom margin", {320, -30}, {320, -14}, {320, 37}, {320, 37}},
        {"just clear of the bottom", {320, -30}, {320, -15}, {320, -15}, {320, -15}},
        // In a corner the vertical move, made last from the event's P.X, wins; the horizontal
        // wrap follows on the next event, the cursor still being in the margin.
        {"top-left corner", {30, 60}, {14, 34}, {14, -17}, {-17, -17}},
        {"bottom-right corner", {-30, -30}, {-14, -14}, {-14, 37}, {17, 37}},
        {"bottom-left corner", {30, -30}, {10, -10}, {10, 37}, {-17, 37}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->State.CameraRotation = {45, 45, 0};
        const TPoint from = At(c.from), to = At(c.to);
        MoveTo(from, false);
        MoveTo(to, true);
        const float x = 45 + (to.Y - from.Y) * 0.25f, y = 45 + (to.X - from.X) * 0.25f;
        ExpectRotation(x, y);
        EXPECT_EQ(GetCursorPos(), At(c.wrapped));
        EXPECT_EQ(form->State.LastMousePos, At(c.wrapped));

        // The wrap's own jump adds no rotation on the next event.
        MoveTo(GetCursorPos(), true);
        ExpectRotation(x, y);
        EXPECT_EQ(GetCursorPos(), At(c.nextWrapped));
        EXPECT_EQ(form->State.LastMousePos, At(c.nextWrapped));
    }
    EXPECT_TRUE(messages.empty());
}

// A cursor the test places, which refuses every move as Wayland refuses every warp.
class TRefusingCursor final : public TCursorStandIn {
public:
    TPoint Position() override { return At; }
    bool MoveTo(TPoint) override {
        ++Refused;
        return false;
    }

    TPoint At;
    int Refused = 0;
};

TEST_F(MouseTest, ARefusedWrapIsIgnoredAndTheCameraDoesNotJump) {
    TRefusingCursor cursor;
    cursor.At = At({30, 240});
    Motion(false);
    cursor.At = At({14, 240}); // into the left margin
    Motion(true);
    EXPECT_EQ(cursor.Refused, 1) << "the wrap was asked for";
    ExpectRotation(45, 41);
    EXPECT_EQ(form->State.LastMousePos, At({14, 240}));

    // The cursor stayed: the next events measure from where it is, and each asks again.
    Motion(true);
    ExpectRotation(45, 41);
    cursor.At = At({16, 244});
    Motion(true);
    ExpectRotation(46, 41.5f);
    EXPECT_EQ(cursor.Refused, 2);
    EXPECT_TRUE(messages.empty()) << messages[0].second;
}

TEST_F(MouseTest, AnOverflowInTheDragArithmeticIsShownAndChangesNothing) {
    MoveTo(At({320, 240}), false);
    form->State.LastMousePos.Y = INT_MIN; // no real pointer gets there
    MoveTo(At({320, 250}), true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Vorrix");
    EXPECT_EQ(messages[0].second, "Integer overflow");
    ExpectRotation(45, 45);
    EXPECT_EQ(form->State.LastMousePos.Y, INT_MIN) << "the handler ended at the overflow";

    MoveTo(At({320, 260}), false); // the loop goes on
    EXPECT_EQ(form->State.LastMousePos, At({320, 260}));
}

TEST_F(MouseTest, EachWheelNotchMovesTheCameraTwelveUnits) {
    const struct {
        float notches;
        float zoom; // from -30
    } cases[] = {{1, -18}, {-1, -42}, {2, -6}, {3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notches);
        form->State.CameraZoom = -30;
        Wheel(c.notches);
        EXPECT_EQ(form->State.CameraZoom, c.zoom);
    }
    ExpectRotation(45, 45);
}
