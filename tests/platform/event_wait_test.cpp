// The wait an idle handler makes between paced frames, against the real X server: a key pressed
// through XTest, as on a keyboard, ends a long wait at once; a short wait with nothing coming
// ends on time.
//
// The bounds are behaviour, kept wide for a loaded machine: the press ends a 2 s wait within
// 100 ms, and a 16 ms wait takes 16 to 40 ms. The upper bounds are met by the best of a few
// tries, since a busy machine can hold up any one of them while a fault holds up every one (a
// wait that does not pump SDL's queue sees no press before its 2 s are up; one that sleeps past
// its time takes 100 ms). No try may end early.
#include "platform/application.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

// After the test framework, whose names X's macros would spoil.
#include "xtest_keys.h"

#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class EventWaitTest : public ::testing::Test {
protected:
    // Runs check inside the message loop, where the application's waits are made, with the
    // keyboard on the form and nothing queued or on its way.
    void InTheLoop(const std::function<void()>& check) {
        bool ran = false;
        app.OnIdle = [&](bool&) {
            if (std::exchange(ran, true))
                return;
            [&] {
                SDL_SetWindowInputFocus(form.Handle());
                const Clock::time_point give_up = Clock::now() + std::chrono::seconds(5);
                while (SDL_GetKeyboardFocus() != form.Handle() && Clock::now() < give_up) {
                    SDL_PumpEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                ASSERT_EQ(SDL_GetKeyboardFocus(), form.Handle())
                    << "the form never had the keyboard";
                Settle();
                check();
            }();
            form.Close();
        };
        app.Run(form);
    }

    // Drops what is queued until 300 ms pass with nothing new.
    void Settle() {
        for (int i = 0; i < 20 && app.WaitForEvent(300); ++i)
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    TForm form{{"Vorrix test", 196, 108, 64, 48, true}};
    TApplication app{"Vorrix"};
};

TEST_F(EventWaitTest, ARealKeyPressEndsALongWaitAtOnce) {
    InTheLoop([&] {
        XTestKeys keys;
        std::vector<double> latencies;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Clock::time_point pressed{};
            std::thread keyboard([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                pressed = Clock::now();
                keys.Press(XK_a);
            });
            const bool came = app.WaitForEvent(2000);
            const Clock::time_point ended = Clock::now();
            keyboard.join();
            EXPECT_TRUE(came) << "the wait ran out";
            EXPECT_TRUE(SDL_HasEvent(SDL_KEYDOWN)) << "the press is queued";
            latencies.push_back(MsBetween(pressed, ended));
            keys.Release(XK_a);
            Settle();
        }
        EXPECT_LT(*std::min_element(latencies.begin(), latencies.end()), 100.0)
            << "ms from the press to the wait's end, best of " << testing::PrintToString(latencies);
    });
}

TEST_F(EventWaitTest, AShortWaitWithNothingComingEndsOnTime) {
    InTheLoop([&] {
        std::vector<double> waits;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const Clock::time_point start = Clock::now();
            const bool came = app.WaitForEvent(16);
            waits.push_back(MsBetween(start, Clock::now()));
            EXPECT_FALSE(came) << "something came";
            EXPECT_GE(waits.back(), 16.0) << "ended early";
        }
        EXPECT_LE(*std::min_element(waits.begin(), waits.end()), 40.0)
            << "ms of a 16 ms wait, best of " << testing::PrintToString(waits);
    });
}

} // namespace
