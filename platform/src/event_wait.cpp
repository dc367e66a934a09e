#include "event_wait.h"

#include "x11_display.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace {

// Events queued with no X traffic (by another thread, or a signal caught on another thread)
// are taken this late at the most.
constexpr int kLongestSleepMs = 100;

} // namespace

bool WaitForEvent(SDL_Window* window, SDL_Event& event) {
    Display* const display = SdlX11Display(window);
    if (!display)
        return SDL_WaitEvent(&event) == 1; // elsewhere SDL's wake-ups name no window
    while (!SDL_PollEvent(&event)) {
        // The poll ended a cycle: anything queued after it, or read from the connection by
        // Xlib meanwhile, is taken by the next poll; otherwise the connection is quiet.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
            XEventsQueued(display, QueuedAlready) > 0)
            continue;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, kLongestSleepMs);
    }
    return true;
}
