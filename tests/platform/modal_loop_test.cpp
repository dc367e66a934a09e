// The application's message boxes under a real X server: the limit message's loop keeps the
// frames going while the main form takes no input; the default error handler's boxes run no
// frames, come one at a time, and a quit request closes whatever is open.
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/message_box_window.h"
#include "tests/platform/box_events.h"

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

TEST_F(ModalLoopTest, AnErrorInEveryFrameBehindTheLimitBoxShowsOneErrorBoxAtATime) {
    ShownWindows shown;
    std::uint32_t limitBox = 0;
    int errorBoxes = 0;
    std::vector<std::thread> answers;
    shown.OnShown = [&](std::uint32_t id) {
        if (!limitBox) {
            limitBox = id;
            return;
        }
        // Each error box is answered once it has stood open a moment, with nothing queued; the
        // fifth with a quit request instead, which closes it and the limit box beneath it and
        // ends the loop.
        const bool last = ++errorBoxes >= 5;
        answers.emplace_back([id, last] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (last) {
                Push(QuitEvent());
            } else {
                PushKey(id, SDLK_RETURN);
            }
        });
    };
    int framesBehindBox = 0;
    bool frameUnderErrorBox = false;
    bool opened = false;
    app.OnIdle = [&](bool& done) {
        done = false;
        if (!ActiveMessageBox()) {
            if (!std::exchange(opened, true))
                PushKey(form.WindowID(), SDLK_RETURN);
            return;
        }
        if (shown.Open > 1)
            frameUnderErrorBox = true;
        if (++framesBehindBox > 50) {
            ADD_FAILURE() << "the error boxes did not stop the frames";
            Push(QuitEvent());
            return;
        }
        throw std::runtime_error("frame failed");
    };
    app.Run(form);
    for (std::thread& answer : answers)
        answer.join();
    EXPECT_EQ(errorBoxes, 5);
    EXPECT_EQ(framesBehindBox, 5) << "one frame, one error box, then the next frame";
    EXPECT_EQ(shown.MostOpen, 2) << "the limit box and one error box";
    EXPECT_FALSE(frameUnderErrorBox);
    EXPECT_EQ(shown.Open, 0);
    EXPECT_TRUE(form.Closed());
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
