// The application's message boxes under a real X server: the limit message's loop keeps the
// frames going while the main form takes no input; the default error handler's boxes run no
// frames, come one at a time, and a quit request closes whatever is open.
#include "box_events.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class ModalLoopTest : public ::testing::Test {
protected:
    ModalLoopTest() {
        form.Show();
        // Return opens the limit message, with frames going on behind it.
        form.OnKeyPress = [this](char32_t& key) {
            if (key == U'\r')
                app.MessageBox("Maximum of 100 ragdolls reached!",
                               TApplication::TIdleWhileOpen::Fire);
        };
    }

    TForm form{{"Vorrix test", 196, 108, 320, 240, true}};
    TApplication app{"Vorrix"};
};

} // namespace

TEST_F(ModalLoopTest, FramesGoOnBehindTheLimitBoxWhileTheFormTakesNoInput) {
    std::u32string keys;
    int inputWhileOpen = 0;
    int framesBehindBox = 0;
    form.OnKeyPress = [&](char32_t& key) {
        if (ActiveMessageBox())
            ++inputWhileOpen;
        keys.push_back(key);
        if (key == U'\r')
            app.MessageBox("Maximum of 100 ragdolls reached!", TApplication::TIdleWhileOpen::Fire);
        if (key == U'\x1B')
            form.Close();
    };
    form.OnMouseMove = [&](TShiftState, std::int32_t, std::int32_t) {
        if (ActiveMessageBox())
            ++inputWhileOpen;
    };
    form.OnMouseWheel = [&](TShiftState, std::int32_t, TPoint, bool&) {
        if (ActiveMessageBox())
            ++inputWhileOpen;
    };
    const std::uint32_t main = form.WindowID();
    app.OnIdle = [&](bool& done) {
        done = false;
        const TMessageBoxWindow* box = ActiveMessageBox();
        if (!box) {
            // Before the box: Return opens it. After it: Escape, which must reach the form.
            PushKey(main, keys.empty() ? SDLK_RETURN : SDLK_ESCAPE);
            return;
        }
        if (++framesBehindBox == 1) {
            PushKey(main, SDLK_RETURN);
            PushKey(main, SDLK_ESCAPE);
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = main;
            text.text.text[0] = 'q';
            Push(text);
            PushClick(main, {10, 10}, {60, 40}); // a left drag
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.windowID = main;
            wheel.wheel.y = 1;
            wheel.wheel.preciseY = 1.0f;
            Push(wheel);
        } else if (framesBehindBox == 5) {
            PushKey(box->WindowID(), SDLK_RETURN);
        }
    };
    app.Run(form);
    EXPECT_EQ(framesBehindBox, 5);
    EXPECT_EQ(inputWhileOpen, 0);
    EXPECT_EQ(keys, U"\r\x1B") << "only the Return that opened the box and the Escape after it";
    EXPECT_TRUE(form.Closed());
}

TEST_F(ModalLoopTest, AnErrorRaisedByAFrameBehindTheLimitBoxStopsThatBoxsFrames) {
    // Every frame behind the limit box fails. The first shows its error; once that box is closed
    // the limit box stays, waiting for its answer with no frames behind it. Answered, the form's
    // own loop runs its frames again.
    ShownWindows shown;
    std::uint32_t limitBox = 0;
    int errorBoxes = 0;
    std::atomic<bool> limitAnswered = false;
    std::vector<std::thread> answers;
    shown.OnShown = [&](std::uint32_t id) {
        if (!limitBox) {
            limitBox = id;
            return;
        }
        // An error box is answered once it has stood open a moment, with nothing queued; after
        // the first, the limit box is answered a while later.
        const bool first = ++errorBoxes == 1;
        answers.emplace_back([&, id, first] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PushKey(id, SDLK_RETURN);
            if (!first)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            limitAnswered = true;
            PushKey(limitBox, SDLK_RETURN);
        });
    };
    int framesBehindBox = 0;
    int framesAfter = 0;
    bool opened = false;
    app.OnIdle = [&](bool& done) {
        done = false;
        if (!ActiveMessageBox()) {
            if (!std::exchange(opened, true)) {
                PushKey(form.WindowID(), SDLK_RETURN);
                return;
            }
            EXPECT_TRUE(limitAnswered) << "the limit box went away unanswered";
            if (++framesAfter == 3)
                form.Close();
            return;
        }
        if (++framesBehindBox > 50) {
            ADD_FAILURE() << "the frames behind the limit box went on";
            Push(QuitEvent());
            return;
        }
        throw std::runtime_error("frame failed");
    };
    app.Run(form);
    for (std::thread& answer : answers)
        answer.join();
    EXPECT_EQ(framesBehindBox, 1);
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_EQ(framesAfter, 3);
    EXPECT_EQ(shown.Open, 0);
}

TEST_F(ModalLoopTest, EveryBoxOverTheFormDeactivatesItBeforeItOpens) {
    // The box takes the input: a button let go or the focus lost while it is open never reach
    // the form, so whatever the form holds with a button (a figure held with the right button)
    // it lets go when the box opens, as when it loses the focus.
    int deactivations = 0;
    std::vector<int> atBox; // the deactivations when each box opened
    const MessageBoxSink previous = SetMessageBoxSink(
        [&](const std::string&, const std::string&) { atBox.push_back(deactivations); });
    form.OnDeactivate = [&] {
        if (++deactivations == 3)
            throw std::runtime_error("deactivation failed");
    };
    form.OnMouseDown = [](TMouseButton, TShiftState, std::int32_t, std::int32_t) {
        throw std::runtime_error("button failed");
    };
    PushKey(form.WindowID(), SDLK_RETURN);          // the limit box
    PushClick(form.WindowID(), {10, 10}, {10, 10}); // an error box
    PushKey(form.WindowID(), SDLK_RETURN);          // the limit box again
    app.OnIdle = [&](bool&) { form.Close(); };
    app.Run(form);
    SetMessageBoxSink(previous);
    // The third deactivation failed: its error box opened before the limit box, and deactivated
    // nothing again.
    EXPECT_EQ(atBox, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(ModalLoopTest, AQuitRequestOrTheFormsCloseButtonClosesTheBoxAndEndsTheLoop) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit request" : "the form's close button");
        TForm main({"Vorrix test", 196, 108, 320, 240, true});
        main.OnKeyPress = form.OnKeyPress;
        int framesBehindBox = 0;
        int framesAfter = 0;
        bool opened = false;
        app.OnIdle = [&](bool& done) {
            done = false;
            if (!ActiveMessageBox()) {
                if (!std::exchange(opened, true))
                    PushKey(main.WindowID(), SDLK_RETURN);
                else
                    ++framesAfter;
                return;
            }
            if (++framesBehindBox == 2)
                Push(quit ? QuitEvent() : WindowEvent(main.WindowID(), SDL_WINDOWEVENT_CLOSE));
        };
        app.Run(main);
        EXPECT_TRUE(main.Closed());
        EXPECT_EQ(framesBehindBox, 2);
        EXPECT_EQ(framesAfter, 0);
        EXPECT_EQ(ActiveMessageBox(), nullptr);
    }
}
