// A started main window whose input arrives the way the system's own does: events go into
// SDL's queue and come out through the application's dispatcher to the form's handlers. Run
// from the repository root, messages recorded instead of shown, the generator at the start of
// its sequence.
#pragma once

#include "app/gl_form.h"
#include "physics/uniform_random.h"
#include "platform/application.h"
#include "platform/message_box.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        std::filesystem::current_path(VORRIX_SOURCE_DIR);
        SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            messages.emplace_back(caption, text);
        });
        ResetUniformRandom();
        form = std::make_unique<TGLForm>(app);
        messages.clear(); // start-up's own reports (a missing image) are not under test here
    }
    ~InputTest() override {
        form.reset();
        SetMessageBoxSink({});
    }

    // Queues event for the form and dispatches everything queued, as the message loop does.
    void Send(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event queued;
        while (SDL_PollEvent(&queued))
            app.Dispatch(*form, queued);
    }

    void Key(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = form->WindowID();
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = modifiers;
        Send(e);
    }

    void Text(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = form->WindowID();
        utf8.copy(e.text.text, sizeof e.text.text - 1);
        Send(e);
    }

    TApplication app{ApplicationTitle};
    std::unique_ptr<TGLForm> form;
    std::vector<std::pair<std::string, std::string>> messages;
};
