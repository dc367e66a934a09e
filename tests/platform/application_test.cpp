// The message loop under a real X server: events pushed into SDL's queue go the same way as
// the system's own, through TApplication::Run to the form's handlers.
#include "cursor_stand_in.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/os_error.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// After the test framework, whose names Xlib's macros would spoil.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using Message = std::pair<std::string, std::string>;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            messages.emplace_back(caption, text);
        });
    }
    ~ApplicationTest() override { SetMessageBoxSink({}); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    SDL_Event KeyDown(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = form.WindowID();
        e.key.keysym.sym = sym;
        return e;
    }

    TForm form{{"Vorrix test", 196, 108, 64, 48, true}};
    TApplication app{"Vorrix"};
    std::vector<Message> messages;
};

} // namespace

TEST_F(ApplicationTest, IdleLeftDoneWaitsForTheNextEventAndFalseFiresAgainAtOnce) {
    int calls = 0;
    std::vector<bool> doneOnEntry;
    std::thread waker;
    app.OnIdle = [&](bool& done) {
        doneOnEntry.push_back(done);
        ++calls;
        if (calls < 3) {
            done = false;
        } else if (calls == 3) {
            // Left true: the loop must sleep until this event, not spin.
            waker = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
            });
        } else {
            form.Close();
        }
    };
    app.Run(form);
    waker.join();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(doneOnEntry, (std::vector<bool>{true, true, true, true}));
}

TEST_F(ApplicationTest, EventsReachTheFormsHandlersInDesktopTerms) {
    std::u32string keys;
    std::vector<TShiftState> moves;
    std::vector<std::int32_t> wheels;
    form.OnKeyPress = [&](char32_t& key) { keys.push_back(key); };
    form.OnMouseMove = [&](TShiftState shift, std::int32_t, std::int32_t) {
        moves.push_back(shift & (ssLeft | ssRight));
    };
    form.OnMouseWheel = [&](TShiftState, std::int32_t delta, TPoint, bool&) {
        wheels.push_back(delta);
    };
    app.OnIdle = [&](bool&) { form.Close(); };

    Push(KeyDown(SDLK_RETURN));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = form.WindowID();
    text.text.text[0] = 'q';
    Push(text);
    SDL_Event otherWindow = KeyDown(SDLK_RETURN);
    otherWindow.key.windowID = form.WindowID() + 1000;
    Push(otherWindow);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = form.WindowID();
    move.motion.state = SDL_BUTTON_LMASK;
    Push(move);
    move.motion.state = 0;
    Push(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = form.WindowID();
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    Push(wheel);
    Push(KeyDown(SDLK_ESCAPE));

    app.Run(form);
    EXPECT_EQ(keys, U"\rq\x1B");
    // Real pointer motion may add moves of its own; ours come in order.
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0], ssLeft);
    EXPECT_EQ(moves[1], 0u);
    EXPECT_EQ(wheels, std::vector<std::int32_t>{-120});
}

TEST_F(ApplicationTest, ButtonsKeysAndFocusLossReachTheirHandlers) {
    struct Button {
        bool down;
        TMouseButton button;
        TShiftState shift;
        std::int32_t x, y;
        bool operator==(const Button&) const = default;
    };
    std::vector<Button> buttons;
    std::vector<TKeyCode> keys;
    std::u32string characters;
    int deactivations = 0;
    form.OnMouseDown = [&](TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) {
        buttons.push_back({true, b, s & (ssLeft | ssRight | ssMiddle), x, y});
    };
    form.OnMouseUp = [&](TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) {
        buttons.push_back({false, b, s & (ssLeft | ssRight | ssMiddle), x, y});
    };
    form.OnKeyDown = [&](TKeyCode key, TShiftState) { keys.push_back(key); };
    form.OnKeyPress = [&](char32_t& key) { characters.push_back(key); };
    form.OnDeactivate = [&] { ++deactivations; };
    app.OnIdle = [&](bool&) { form.Close(); };

    const auto button = [&](Uint32 type, Uint8 which, Sint32 x, Sint32 y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = form.WindowID();
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    Push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    Push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, -30, 900)); // let go outside the window
    Push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1));      // a side button: nobody's
    SDL_Event elsewhere = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    elsewhere.button.windowID = form.WindowID() + 1000;
    Push(elsewhere);
    Push(KeyDown(SDLK_F11));
    SDL_Event repeat = KeyDown(SDLK_F11);
    repeat.key.repeat = 1;
    Push(repeat);
    Push(KeyDown(SDLK_RETURN)); // a key and a character
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = form.WindowID();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);

    app.Run(form);
    EXPECT_EQ(buttons, (std::vector<Button>{{true, TMouseButton::mbRight, ssRight, 10, 20},
                                            {false, TMouseButton::mbRight, 0, -30, 900}}));
    EXPECT_EQ(keys, (std::vector<TKeyCode>{KeyF11, SDLK_RETURN}));
    EXPECT_EQ(characters, U"\r");
    EXPECT_EQ(deactivations, 1);
}

// A cursor whose position cannot be read, as when the pointer is on another screen.
class TUnreadableCursor final : public TCursorStandIn {
public:
    TPoint Position() override { throw EOSError("Cannot read the mouse cursor position"); }
    bool MoveTo(TPoint) override { return false; }
};

// The wheel event says where the pointer was, in the window; the handler gets it in screen
// pixels and no cursor read is made that could fail and lose the notch.
TEST_F(ApplicationTest, TheWheelPassesItsOwnPointerPlaceInScreenPixels) {
    const TUnreadableCursor cursor;
    std::vector<std::pair<std::int32_t, TPoint>> wheels;
    form.OnMouseWheel = [&](TShiftState, std::int32_t delta, TPoint mousePos, bool&) {
        wheels.emplace_back(delta, mousePos);
    };
    app.OnIdle = [&](bool&) { form.Close(); };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = form.WindowID();
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 20;
    Push(wheel);
    app.Run(form);
    // Xvfb runs no window manager: the client area sits at the designed 196, 108.
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].first, 120);
    EXPECT_EQ(wheels[0].second, (TPoint{206, 128}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    int idleCalls = 0;
    int keyCalls = 0;
    form.OnKeyPress = [&](char32_t&) {
        if (++keyCalls == 1)
            throw std::runtime_error("key failed");
    };
    app.OnIdle = [&](bool& done) {
        done = false;
        ++idleCalls;
        if (idleCalls == 1)
            throw std::runtime_error("frame failed");
        if (idleCalls == 3)
            form.Close();
    };
    Push(KeyDown(SDLK_RETURN));
    Push(KeyDown(SDLK_RETURN));
    app.Run(form);
    EXPECT_EQ(keyCalls, 2);
    EXPECT_EQ(idleCalls, 3);
    EXPECT_EQ(messages,
              (std::vector<Message>{{"Vorrix", "key failed"}, {"Vorrix", "frame failed"}}));
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheLoop) {
    bool idleAfterClose = false;
    app.OnIdle = [&](bool& done) {
        done = false;
        idleAfterClose = true;
    };
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = form.WindowID();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    app.Run(form);
    EXPECT_TRUE(form.Closed());
    EXPECT_FALSE(idleAfterClose);
}

TEST_F(ApplicationTest, SigtermClosesTheWindowTheNormalWay) {
    int frames = 0;
    app.OnIdle = [&](bool& done) {
        done = false;
        if (++frames == 2)
            std::raise(SIGTERM);
        if (frames == 1000) {
            ADD_FAILURE() << "SIGTERM did not reach the loop";
            form.Close();
        }
    };
    app.Run(form);
    EXPECT_TRUE(form.Closed());
}

TEST(Form, HasItsCaptionClientSizeAndFramePosition) {
    TForm form({"Vorrix", 196, 108, 640, 480, true});
    form.Show();
    EXPECT_EQ(form.Caption(), "Vorrix");
    EXPECT_EQ(form.ClientWidth(), 640);
    EXPECT_EQ(form.ClientHeight(), 480);
    EXPECT_TRUE(SDL_GetWindowFlags(form.Handle()) & SDL_WINDOW_RESIZABLE);
    // Xvfb runs no window manager, so the frame is empty and the client area sits there.
    EXPECT_EQ(form.Left(), 196);
    EXPECT_EQ(form.Top(), 108);
}

// Full screen covers the whole display and goes back to the window's place and size before,
// whatever they were; the X server shows the same as the form says. (Xvfb runs no window
// manager: the window does it by itself.)
TEST(Form, FullScreenCoversTheDisplayAndGoesBackAsItWas) {
    TForm form({"Vorrix", 196, 108, 640, 480, true});
    form.Show();
    SDL_SetWindowSize(form.Handle(), 500, 300); // the user made it smaller and moved it
    SDL_SetWindowPosition(form.Handle(), 50, 60);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(form.Handle()), &display), 0);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(form.Handle(), &info));
    const auto serverGeometry = [&] {
        XSync(info.info.x11.display, False);
        XWindowAttributes a{};
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a);
        return SDL_Rect{a.x, a.y, a.width, a.height};
    };
    const auto expectGeometry = [&](SDL_Rect r) {
        EXPECT_EQ(form.Left(), r.x);
        EXPECT_EQ(form.Top(), r.y);
        EXPECT_EQ(form.ClientWidth(), r.w);
        EXPECT_EQ(form.ClientHeight(), r.h);
        const SDL_Rect server = serverGeometry();
        EXPECT_EQ(server.x, r.x);
        EXPECT_EQ(server.y, r.y);
        EXPECT_EQ(server.w, r.w);
        EXPECT_EQ(server.h, r.h);
    };
    EXPECT_FALSE(form.FullScreen());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form.SetFullScreen(true);
        EXPECT_TRUE(form.FullScreen());
        expectGeometry(display);
        form.SetFullScreen(true); // already: nothing changes
        expectGeometry(display);

        form.SetFullScreen(false);
        EXPECT_FALSE(form.FullScreen());
        expectGeometry({50, 60, 500, 300});
    }
}

TEST_F(ApplicationTest, AKeyHeldDownComesOnceAsAKeyDownThenAsRepeats) {
    std::vector<std::pair<TKeyCode, bool>> keys; // code, repeat
    form.OnKeyDown = [&](TKeyCode key, TShiftState) { keys.emplace_back(key, false); };
    form.OnKeyRepeat = [&](TKeyCode key, TShiftState) { keys.emplace_back(key, true); };
    // SDL may fire the idle event once before the queued events (its poll sentinel).
    int idles = 0;
    app.OnIdle = [&](bool& done) {
        done = false;
        if (keys.size() >= 4 || ++idles == 100)
            form.Close();
    };
    SDL_Event left = KeyDown(SDLK_LEFT);
    Push(left);
    left.key.repeat = 1;
    Push(left);
    Push(left);
    Push(KeyDown(SDLK_o));
    app.Run(form);
    EXPECT_EQ(keys, (std::vector<std::pair<TKeyCode, bool>>{
                        {KeyLeft, false}, {KeyLeft, true}, {KeyLeft, true}, {KeyO, false}}));
}

// The wait an idle handler makes between paced frames: it ends when an event comes, which stays
// queued for the loop, or else when its time is up; and the loop counts what it dispatches.
TEST_F(ApplicationTest, WaitForEventLeavesTheEventQueuedAndTheLoopCountsDispatchedEvents) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(app.WaitForEvent(20)) << "nothing came";
    Push(KeyDown(SDLK_p));
    EXPECT_TRUE(app.WaitForEvent(10'000));
    SDL_Event queued;
    ASSERT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
    EXPECT_EQ(queued.key.keysym.sym, SDLK_p);

    std::vector<TKeyCode> keys;
    form.OnKeyDown = [&](TKeyCode key, TShiftState) { keys.push_back(key); };
    std::uint64_t countAtLastIdle = 0;
    int idles = 0;
    app.OnIdle = [&](bool& done) {
        done = false;
        countAtLastIdle = app.DispatchedEvents();
        if (keys.size() >= 2 || ++idles == 100)
            form.Close();
    };
    const std::uint64_t before = app.DispatchedEvents();
    Push(KeyDown(SDLK_o));
    app.Run(form);
    EXPECT_EQ(keys, (std::vector<TKeyCode>{KeyP, KeyO})) << "the P waited for is still there";
    EXPECT_GE(countAtLastIdle, before + 2);
}

// Visible: shown, and not taken off the screen by someone else (a desktop hiding or minimising
// it unmaps it, as another X client does here).
TEST(Form, IsVisibleOnceShownAndUntilTheDesktopUnmapsIt) {
    TForm form({"Vorrix", 196, 108, 64, 48, true});
    EXPECT_FALSE(form.Visible()) << "created hidden";
    form.Show();
    EXPECT_TRUE(form.Visible());

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(form.Handle(), &info));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const auto becomes = [&](bool visible) {
        for (int i = 0; i < 200 && form.Visible() != visible; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        return form.Visible() == visible;
    };
    XUnmapWindow(other, info.info.x11.window);
    XSync(other, False);
    EXPECT_TRUE(becomes(false)) << "unmapped";
    XMapWindow(other, info.info.x11.window);
    XSync(other, False);
    EXPECT_TRUE(becomes(true)) << "mapped again";
    XCloseDisplay(other);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
