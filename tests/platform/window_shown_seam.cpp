/*
 * Routes SDL_ShowWindow through the linker's wrap names, then runs the one waiting action, if
 * there is one.
 */
#include "window_shown_seam.h"

#include <utility>

namespace {

std::function<void(SDL_Window*)>& Pending() {
    static std::function<void(SDL_Window*)> action;
    return action;
}

} // namespace

void AfterNextWindowShown(std::function<void(SDL_Window*)> action) {
    Pending() = std::move(action);
}

extern "C" void __real_SDL_ShowWindow(SDL_Window* window);

extern "C" void __wrap_SDL_ShowWindow(SDL_Window* window) {
    __real_SDL_ShowWindow(window);
    // Emptied before the call, so an action that shows a window itself is not run again.
    if (const auto action = std::exchange(Pending(), {}))
        action(window);
}
