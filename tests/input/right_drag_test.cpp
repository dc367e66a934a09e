// Holding a figure with the right mouse button, through the real event path: the bone under
// the cursor is taken (a box in front hides it), the held point's target follows the cursor at
// the depth where it was taken, the wheel carries it with the camera, the left button turns the
// camera while the target stays put, and every way of letting go lets go. F11 switches to full
// screen and back.
#include "app/world_control.h"
#include "input_fixture.h"
#include "other_client_pointer.h"
#include "render/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <functional>

namespace {

float Distance(const TVector3& a, const TVector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TVector3 Centre(const NewtonBody* body) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(body, &m);
    return {m[12], m[13], m[14]};
}

} // namespace

class RightDragTest : public InputTest {
protected:
    RightDragTest() {
        // Looking straight down from 30 units above the origin.
        form->State.CameraRotation = {90, 0, 0};
        // Lying on its side beside the high bar (0, 8, 0), its root's box centred on (3, 8, 0.5),
        // and another under that bar, centred on (0, 6.5, 0). No frame runs before the clicks,
        // so neither moves.
        figure = AddFigure({3, 8, 0});
        hidden = AddFigure({0, 6.5f, -0.5f});
    }

    TRagDoll* AddFigure(const TVector3& at) {
        form->State.RagDolls.push_back(std::make_unique<TRagDoll>(form->State.World, at));
        return form->State.RagDolls.back().get();
    }

    // The client pixel on which GL, set up as a frame sets it, shows scene point p.
    TPoint PixelOf(const TVector3& p) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const int w = form->ClientWidth(), h = form->ClientHeight();
        gluPerspective(60.0, static_cast<double>(w) / h, 1.0, 256.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        form->RenderScene();
        GLdouble modelview[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const GLint viewport[4] = {0, 0, w, h};
        GLdouble x = 0, y = 0, z = 0;
        EXPECT_TRUE(gluProject(p.x, p.y, p.z, modelview, projection, viewport, &x, &y, &z));
        return {static_cast<std::int32_t>(std::floor(x)),
                h - 1 - static_cast<std::int32_t>(std::floor(y))};
    }

    void Button(Uint32 type, Uint8 button, TPoint at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = form->WindowID();
        e.button.button = button;
        e.button.x = at.X;
        e.button.y = at.Y;
        Send(e);
    }
    void Press(Uint8 button, TPoint at) { Button(SDL_MOUSEBUTTONDOWN, button, at); }
    void Release(Uint8 button, TPoint at) { Button(SDL_MOUSEBUTTONUP, button, at); }

    // The pointer moves to client point at with the given buttons held.
    void Move(TPoint at, Uint32 buttons) {
        const TPoint screen = form->ClientToScreen(at);
        pointer.MoveTo(screen.X, screen.Y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = form->WindowID();
        e.motion.state = buttons;
        e.motion.x = at.X;
        e.motion.y = at.Y;
        Send(e);
    }

    // What a running frame does to the world after drawing: the held point's target from the
    // cursor, then a step. (The window stays hidden, so that the real pointer's events do not
    // reach it, and a hidden window draws no frames.)
    void Frame() { AdvanceWorld(form->State, kNewtonSubStep, form->Camera()); }

    const TFigureGrab& Held() const { return form->State.HeldFigure; }
    const NewtonBody* PhysicsHeld() const { return NewtonWorldGetGrabbedBody(form->State.World); }

    TRagDoll* figure = nullptr;
    TRagDoll* hidden = nullptr;
    OtherClientPointer pointer;
};

TEST_F(RightDragTest, RightButtonTakesTheBoneUnderTheCursorUnlessABoxIsInFront) {
    const struct {
        const char* what;
        TVector3 at;              // scene point under the cursor, on top of what is there
        const TRagDollBone* bone; // null: nothing taken
    } cases[] = {
        {"the figure's root bone", {3, 8.5f, 0.5f}, figure->Spine0},
        {"its head, beyond the shoulders", {3, 8.25f, 2.4f}, figure->Head},
        {"a figure under the high bar", Centre(hidden->Spine0->Body), nullptr},
        {"the floor", {-6, -4.5f, -6}, nullptr},
        {"the sky", {0, 25, 20}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPoint pixel = PixelOf(c.at);
        Press(SDL_BUTTON_RIGHT, pixel);
        EXPECT_EQ(Held().Bone(), c.bone);
        EXPECT_EQ(PhysicsHeld(), c.bone ? c.bone->Body : nullptr);
        if (c.bone) {
            // Taken where the ray through the pixel enters the bone's top face.
            EXPECT_NEAR(Held().Target().y, c.at.y, 0.01f);
            EXPECT_LT(Distance(Held().Target(), c.at), 0.1f);
            EXPECT_EQ(PixelOf(Held().Target()), pixel);
        }
        Release(SDL_BUTTON_RIGHT, pixel);
        EXPECT_FALSE(Held().Holding());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(RightDragTest, TheTargetFollowsTheCursorAtTheDepthWhereTheBoneWasTaken) {
    const TPoint start = PixelOf(Centre(figure->Spine0->Body));
    Press(SDL_BUTTON_RIGHT, start);
    ASSERT_TRUE(Held().Holding());
    const float depth = -SceneToEye(form->Camera(), Held().Target()).z;

    for (const TPoint to : {TPoint{start.X, start.Y - 60}, TPoint{start.X - 100, start.Y + 20}}) {
        Move(to, SDL_BUTTON_RMASK);
        Frame();
        EXPECT_NEAR(-SceneToEye(form->Camera(), Held().Target()).z, depth, 1e-3f);
        EXPECT_EQ(PixelOf(Held().Target()), to);
    }
    // The held figure follows: a few frames lift it toward the target.
    const float before = Distance(Centre(figure->Spine0->Body), Held().Target());
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_LT(Distance(Centre(figure->Spine0->Body), Held().Target()), before);
    EXPECT_TRUE(messages.empty());
}

// Paused, no step runs, yet what the frame draws follows the cursor: the held point stays on the
// bone where it was taken, the target moves with the cursor.
TEST_F(RightDragTest, WhilePausedTheHeldPointAndItsTargetFollowTheCursorWithoutAStep) {
    SetPaused(form->State, true);
    const TPoint start = PixelOf(Centre(figure->Spine0->Body));
    Press(SDL_BUTTON_RIGHT, start);
    ASSERT_TRUE(Held().Holding());
    const TVector3 taken = Held().Target();
    EXPECT_LT(Distance(Held().HeldPoint(), taken), 1e-4f) << "the marker where it was taken";
    const std::int64_t steps = NewtonWorldGetSubStepCount(form->State.World);

    const TPoint to{start.X - 80, start.Y - 40};
    Move(to, SDL_BUTTON_RMASK);
    form->RenderScene(); // a paused frame's drawing
    EXPECT_EQ(PixelOf(Held().Target()), to);
    EXPECT_LT(Distance(Held().HeldPoint(), taken), 1e-4f) << "the figure has not moved";
    EXPECT_EQ(NewtonWorldGetSubStepCount(form->State.World), steps);

    // Once running, the figure comes after it, and the held point with it.
    SetPaused(form->State, false);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_GT(Distance(Held().HeldPoint(), taken), 0.5f);
    EXPECT_LT(Distance(Held().HeldPoint(), Held().Target()), Distance(taken, Held().Target()));
}

TEST_F(RightDragTest, TheWheelCarriesTheHeldPointWithTheCamera) {
    const TPoint at = PixelOf(Centre(figure->Spine0->Body));
    Press(SDL_BUTTON_RIGHT, at);
    ASSERT_TRUE(Held().Holding());
    const TVector3 eyeBefore = SceneToEye(form->Camera(), Held().Target());
    const TVector3 sceneBefore = Held().Target();

    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = form->WindowID();
    e.wheel.y = 1;
    e.wheel.preciseY = 1;
    Send(e);
    EXPECT_EQ(form->State.CameraZoom, -18.0f) << "the wheel still zooms";
    Frame();
    const TVector3 eyeAfter = SceneToEye(form->Camera(), Held().Target());
    EXPECT_LT(Distance(eyeAfter, eyeBefore), 1e-3f) << "where the eye sees it, it stays";
    // Looking straight down, the camera came 12 units down, and the target with it.
    EXPECT_NEAR(Held().Target().y, sceneBefore.y - 12, 1e-3f);
}

TEST_F(RightDragTest, WithBothButtonsTheCameraTurnsAndTheTargetStaysInTheScene) {
    const TPoint at = PixelOf(Centre(figure->Spine0->Body));
    Move(at, 0);
    Press(SDL_BUTTON_RIGHT, at);
    ASSERT_TRUE(Held().Holding());
    Frame();
    const TVector3 pinned = Held().Target();

    Press(SDL_BUTTON_LEFT, at);
    const TPoint turned{at.X + 40, at.Y};
    Move(turned, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    EXPECT_EQ(form->State.CameraRotation.y, 10.0f) << "the left drag turns the camera as always";
    Frame();
    EXPECT_TRUE(Held().Holding());
    EXPECT_LT(Distance(Held().Target(), pinned), 1e-4f);

    // Let go of the left button: the target follows the cursor again, as far from the eye as it
    // is after the turn.
    const float depth = -SceneToEye(form->Camera(), pinned).z;
    Release(SDL_BUTTON_LEFT, turned);
    Frame();
    EXPECT_TRUE(Held().Holding());
    EXPECT_NEAR(-SceneToEye(form->Camera(), Held().Target()).z, depth, 1e-3f);
    EXPECT_EQ(PixelOf(Held().Target()), turned);
    EXPECT_TRUE(messages.empty());
}

TEST_F(RightDragTest, EveryWayOfLettingGoLetsGo) {
    const TPoint at = PixelOf(Centre(figure->Spine0->Body));
    const struct {
        const char* what;
        std::function<void()> letGo;
    } cases[] = {
        {"the right button comes up", [&] { Release(SDL_BUTTON_RIGHT, at); }},
        {"it comes up outside the window",
         [&] {
             Release(SDL_BUTTON_RIGHT, {-40, 900});
         }},
        {"the window loses the focus",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.windowID = form->WindowID();
             e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
             Send(e);
         }},
        // The release went where the window never heard of it: the next move shows it.
        {"a move without the right button", [&] { Move(at, 0); }},
        // The box takes the input: the release and the focus loss would go to it.
        {"a message box opens over the window (Enter at the limit)",
         [&] {
             while (form->State.RagDolls.size() < form->State.RagDollLimit)
                 AddFigure({-20, 40, -20});
             Key(SDLK_RETURN);
             EXPECT_EQ(messages.size(), 1u) << "the limit message";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(SDL_BUTTON_RIGHT, at);
        ASSERT_TRUE(Held().Holding());
        Move(at, SDL_BUTTON_RMASK); // still held
        ASSERT_TRUE(Held().Holding());
        c.letGo();
        EXPECT_FALSE(Held().Holding());
        EXPECT_EQ(PhysicsHeld(), nullptr);
    }
}

TEST_F(InputTest, F11SwitchesToFullScreenAndBackToTheWindowAsItWas) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(form->Handle()), &display), 0);
    form->Show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Key(SDLK_F11);
        EXPECT_TRUE(form->FullScreen());
        EXPECT_EQ(form->ClientWidth(), display.w);
        EXPECT_EQ(form->ClientHeight(), display.h);
        Key(SDLK_F11);
        EXPECT_FALSE(form->FullScreen());
        EXPECT_EQ(form->ClientWidth(), 640);
        EXPECT_EQ(form->ClientHeight(), 480);
        EXPECT_EQ(form->Left(), 196);
        EXPECT_EQ(form->Top(), 108);
    }
    EXPECT_TRUE(messages.empty());
}
