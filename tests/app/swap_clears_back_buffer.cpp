// A driver may leave the back buffer undefined after a swap; Mesa's software renderer, which
// the tests run on, keeps it as it was, so a frame read back after the swap would pass for the
// frame drawn. In the window tests of the program every swap clears the back buffer to magenta
// afterwards (the link wraps SDL_GL_SwapWindow): nothing read after a swap is the frame.
#include <GL/gl.h>
#include <SDL.h>

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);

extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    __real_SDL_GL_SwapWindow(window);
    if (SDL_GL_GetCurrentContext() == nullptr)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}
