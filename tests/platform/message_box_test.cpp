// The message box's own window under a real X server: what it shows and where, what closes
// it, and that the main window's GL context stays current while it is open. Events are pushed
// into SDL's queue from inside the box's loop, through its owner's idle event.
#include "box_events.h"
#include "platform/form.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"
#include "window_shown_seam.h"
#include "xtest_keys.h"

#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() { owner.Show(); }

    // Shows a box owned by owner (or by nothing) and runs step(box, n) on the n-th idle event
    // of its loop, n from 1, until the box is closed; returns how many idle events there were.
    int ShowAndRun(bool owned, const std::string& text,
                   const std::function<void(const TMessageBoxWindow&, int)>& step) {
        int idles = 0;
        TMessageBoxOwner boxOwner;
        boxOwner.Window = owned ? owner.Handle() : nullptr;
        boxOwner.Idle = [&](bool&) {
            const TMessageBoxWindow* box = ActiveMessageBox();
            if (!box)
                return;
            ++idles;
            if (idles > 20) {
                ADD_FAILURE() << "the box stayed open";
                Push(WindowEvent(box->WindowID(), SDL_WINDOWEVENT_CLOSE));
                return;
            }
            step(*box, idles);
        };
        ShowMessageBox(boxOwner, "Vorrix", text);
        EXPECT_EQ(ActiveMessageBox(), nullptr);
        return idles;
    }

    TForm owner{{"Vorrix test", 196, 108, 320, 240, true}};
};

SDL_Point Centre(const SDL_Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

SDL_Rect ScreenRect(SDL_Window* window) {
    SDL_Rect r{};
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.w, &r.h);
    return r;
}

// What the X server shows of window, as 0xRRGGBB per pixel, and its transient-for window.
class ServerPicture {
public:
    explicit ServerPicture(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            throw std::runtime_error("not an X11 window");
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        image_ = XGetImage(display_, xwindow_, 0, 0, static_cast<unsigned>(w),
                           static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image_)
            throw std::runtime_error("XGetImage failed");
    }
    ~ServerPicture() { XDestroyImage(image_); }
    ServerPicture(const ServerPicture&) = delete;
    ServerPicture& operator=(const ServerPicture&) = delete;

    // Pixels in r darker than a mid grey: glyphs and outlines on the light face.
    int DarkPixels(const SDL_Rect& r) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const unsigned long p = XGetPixel(image_, x, y);
                if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128)
                    ++n;
            }
        return n;
    }
    unsigned long Pixel(int x, int y) const { return XGetPixel(image_, x, y); }

    Window TransientFor() const {
        Window parent = 0;
        return XGetTransientForHint(display_, xwindow_, &parent) ? parent : 0;
    }
    static Window XWindowOf(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        return SDL_GetWindowWMInfo(window, &info) ? info.info.x11.window : 0;
    }

private:
    Display* display_ = nullptr;
    Window xwindow_ = 0;
    XImage* image_ = nullptr;
};

// What reaches the program's X connection while it lives: the errors the server reports (Xlib's
// default handler would end the process on the first) and the wake-ups SDL posts to its own
// windows. SDL sends those over a second connection, so the server may take one after a
// window destroyed over the first: a BadWindow error.
class XTraffic {
public:
    explicit XTraffic(SDL_Window* anyWindow) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(anyWindow, &info) || info.subsystem != SDL_SYSWM_X11)
            throw std::runtime_error("not an X11 window");
        display_ = info.info.x11.display;
        wakeUp_ = XInternAtom(display_, "_SDL_WAKEUP", False);
        previousHandler_ = XSetErrorHandler(&XTraffic::NoteError);
        syswmState_ = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(&XTraffic::Watch, this);
        errors() = 0;
    }
    ~XTraffic() {
        SDL_DelEventWatch(&XTraffic::Watch, this);
        SDL_EventState(SDL_SYSWMEVENT, syswmState_);
        XSetErrorHandler(previousHandler_);
    }
    XTraffic(const XTraffic&) = delete;
    XTraffic& operator=(const XTraffic&) = delete;

    // Lets whatever is still on its way arrive: the server's answers to both connections.
    void Settle() const {
        for (int i = 0; i < 10; ++i) {
            XSync(display_, False);
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    int WakeUps() const { return wakeUps_; }
    static int& errors() {
        static int count = 0;
        return count;
    }

private:
    static int NoteError(Display*, XErrorEvent* e) {
        ADD_FAILURE() << "X error " << static_cast<int>(e->error_code) << " on request "
                      << static_cast<int>(e->request_code) << " for 0x" << std::hex
                      << e->resourceid;
        ++errors();
        return 0;
    }
    static int Watch(void* self, SDL_Event* e) {
        auto& t = *static_cast<XTraffic*>(self);
        if (e->type == SDL_SYSWMEVENT && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = e->syswm.msg->msg.x11.event;
            if (x.type == ClientMessage && x.xclient.message_type == t.wakeUp_)
                ++t.wakeUps_;
        }
        return 0;
    }

    Display* display_ = nullptr;
    Atom wakeUp_ = None;
    int (*previousHandler_)(Display*, XErrorEvent*) = nullptr;
    Uint8 syswmState_ = SDL_DISABLE;
    int wakeUps_ = 0;
};

} // namespace

TEST_F(MessageBoxTest, InputArrivingWhileItsLoopWaitsPostsNothingToTheBoxThatCouldOutliveIt) {
    // As at start-up: a box with no owner and nothing to run meanwhile, so its loop waits. The
    // pointer moves over it (another client) and then its close request comes, each while the
    // loop waits; the box is destroyed right after.
    XTraffic traffic(owner.Handle());
    std::thread user;
    ShowAndRun(false, "Couldn't load JPG", [&](const TMessageBoxWindow& box, int n) {
        if (n != 1)
            return;
        const SDL_Rect rect = ScreenRect(box.Handle());
        user = std::thread([rect, id = box.WindowID()] {
            Display* other = XOpenDisplay(nullptr);
            ASSERT_NE(other, nullptr);
            for (const int dx : {10, 20}) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, rect.x + dx,
                             rect.y + rect.h / 2);
                XSync(other, False);
            }
            XCloseDisplay(other);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            Push(WindowEvent(id, SDL_WINDOWEVENT_CLOSE));
        });
    });
    user.join();
    traffic.Settle();
    EXPECT_EQ(traffic.WakeUps(), 0);
    EXPECT_EQ(XTraffic::errors(), 0);
}

TEST_F(MessageBoxTest, ShowsCaptionTextAndButtonCentredOverAndModalToItsOwner) {
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "no owner");
        ShowAndRun(
            owned, "Maximum of 100 ragdolls reached!", [&](const TMessageBoxWindow& box, int) {
                EXPECT_STREQ(SDL_GetWindowTitle(box.Handle()), "Vorrix");
                const SDL_Rect rect = ScreenRect(box.Handle());
                SDL_Rect screen{};
                SDL_GetDisplayUsableBounds(0, &screen);
                const SDL_Point centre = Centre(rect);
                const SDL_Point over = Centre(owned ? ScreenRect(owner.Handle()) : screen);
                EXPECT_NEAR(centre.x, over.x, 1);
                EXPECT_NEAR(centre.y, over.y, 1);

                const ServerPicture picture(box.Handle());
                EXPECT_EQ(picture.TransientFor() == ServerPicture::XWindowOf(owner.Handle()),
                          owned);
                // The text above the button, the label inside it, its outline around it, and the
                // light face everywhere else.
                const SDL_Rect button = box.ButtonRect();
                EXPECT_GT(picture.DarkPixels({0, 0, rect.w, button.y}), 150);
                EXPECT_GT(
                    picture.DarkPixels({button.x + 2, button.y + 2, button.w - 4, button.h - 4}),
                    20)
                    << "the OK label";
                EXPECT_NE(picture.Pixel(button.x, button.y + button.h / 2),
                          picture.Pixel(button.x - 3, button.y + button.h / 2))
                    << "the button's edge";
                EXPECT_EQ(picture.DarkPixels({0, button.y, button.x, button.h}), 0);
                EXPECT_GT(rect.w, button.w);
                EXPECT_LT(rect.w, 600);
                PushKey(box.WindowID(), SDLK_ESCAPE);
            });
    }
}

TEST_F(MessageBoxTest, LongTextIsWrappedToAReadableWidth) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "word" + std::to_string(i) + " ";
    int width = 0, height = 0;
    ShowAndRun(true, text, [&](const TMessageBoxWindow& box, int) {
        SDL_GetWindowSize(box.Handle(), &width, &height);
        PushKey(box.WindowID(), SDLK_RETURN);
    });
    EXPECT_LE(width, 480);
    EXPECT_GE(height, 150) << "several lines";
}

TEST_F(MessageBoxTest, ItsKeysItsOKButtonAndItsCloseButtonCloseItAndNothingElseDoes) {
    // Each answer is given over one or more turns of the box's loop; it must stay open until
    // the last.
    using Turn = std::function<void(const TMessageBoxWindow&)>;
    const struct {
        const char* what;
        std::vector<Turn> turns;
    } answers[] = {
        {"Return, pressed then released",
         {[](auto& box) { Push(KeyEvent(SDL_KEYDOWN, box.WindowID(), SDLK_RETURN)); },
          [](auto& box) { Push(KeyEvent(SDL_KEYUP, box.WindowID(), SDLK_RETURN)); }}},
        {"keypad Enter", {[](auto& box) { PushKey(box.WindowID(), SDLK_KP_ENTER); }}},
        {"Space", {[](auto& box) { PushKey(box.WindowID(), SDLK_SPACE); }}},
        {"Escape", {[](auto& box) { PushKey(box.WindowID(), SDLK_ESCAPE); }}},
        {"a click on OK", {[](auto& box) {
             const SDL_Point ok = Centre(box.ButtonRect());
             PushClick(box.WindowID(), ok, ok);
         }}},
        {"the close button",
         {[](auto& box) { Push(WindowEvent(box.WindowID(), SDL_WINDOWEVENT_CLOSE)); }}},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        const int idles = ShowAndRun(true, "text", [&](const TMessageBoxWindow& box, int n) {
            const std::uint32_t id = box.WindowID();
            if (n == 1) {
                // None of these closes it: other keys, a click beside the button, a press on
                // OK let go elsewhere, and the closing keys and clicks given to the owner.
                PushKey(id, SDLK_a);
                PushKey(id, SDLK_TAB);
                PushClick(id, {2, 2}, {2, 2});
                PushClick(id, Centre(box.ButtonRect()), {2, 2});
                const std::uint32_t main = owner.WindowID();
                PushKey(main, SDLK_RETURN);
                PushKey(main, SDLK_ESCAPE);
                PushClick(main, {10, 10}, {10, 10});
            } else if (n - 2 < static_cast<int>(a.turns.size())) {
                a.turns[static_cast<std::size_t>(n - 2)](box);
            }
        });
        EXPECT_EQ(idles, 1 + static_cast<int>(a.turns.size())) << "closed at the wrong turn";
    }
}

// A closing key pressed once the message is asked for, while its window is being made, is the
// answer to it and not a key held over from before: pressed on the real keyboard (XTest) right
// after the box's window is shown and let go once the box has the keyboard, it closes the box.
TEST_F(MessageBoxTest, AKeyPressedWhileItsWindowIsBeingMadeClosesIt) {
    using Clock = std::chrono::steady_clock;
    SDL_SetWindowInputFocus(owner.Handle()); // as when the owner's key asks for the message
    for (int i = 0; i < 500 && SDL_GetKeyboardFocus() != owner.Handle(); ++i) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(SDL_GetKeyboardFocus(), owner.Handle());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    XTestKeys keys;
    AfterNextWindowShown([&](SDL_Window*) { keys.Press(XK_Return); });
    std::optional<Clock::time_point> released;
    const Clock::time_point start = Clock::now();
    TMessageBoxOwner boxOwner;
    boxOwner.Window = owner.Handle();
    boxOwner.Idle = [&](bool& done) {
        done = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const TMessageBoxWindow* box = ActiveMessageBox();
        if (!box)
            return;
        if (!released && SDL_GetKeyboardFocus() == box->Handle()) {
            keys.Release(XK_Return);
            released = Clock::now();
        } else if (Clock::now() - released.value_or(start) > std::chrono::seconds(3)) {
            ADD_FAILURE() << (released ? "the release did not close the box"
                                       : "the box never had the keyboard");
            Push(WindowEvent(box->WindowID(), SDL_WINDOWEVENT_CLOSE));
        }
    };
    ShowMessageBox(boxOwner, "Vorrix", "Maximum of 100 ragdolls reached!");
    EXPECT_TRUE(released);
}

TEST_F(MessageBoxTest, TheOwnersGLContextStaysCurrentAndDrawsWhileTheBoxIsOpen) {
    SDL_GLContext rc = CreateGLContext(owner.Handle(), {.DoubleBuffer = true}, 32, 24, 0, 0, 0, 0);
    MakeGLContextCurrent(owner.Handle(), rc);
    ShowAndRun(true, "text", [&](const TMessageBoxWindow& box, int) {
        EXPECT_EQ(SDL_GL_GetCurrentContext(), rc);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLubyte pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 255);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        PushKey(box.WindowID(), SDLK_RETURN);
    });
    EXPECT_EQ(SDL_GL_GetCurrentContext(), rc);
    ClearCurrentGLContext();
    DeleteGLContext(rc);
}
