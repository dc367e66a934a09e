// A real SDL window with a current GL context, for tests that check results through GL itself
// (glGetTexImage, glReadPixels). Needs a display: the tests run under Xvfb.
#pragma once

#include <SDL.h>

class GLTestWindow {
public:
    // A double-buffered RGBA context with 24 depth bits. Shown windows own their pixels, so
    // pixel probes with glReadPixels are reliable; hidden ones suit texture checks.
    explicit GLTestWindow(int width = 64, int height = 64, bool shown = false);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
