#include "event_wait.h"

#include "x11_display.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <poll.h>

namespace {

// Events queued with no X traffic (by another thread, or a signal caught on another thread)
// are taken this late at the most.
constexpr int kLongestSleepMs = 100;

} // namespace

namespace {

// Takes an event into event, or only looks whether one is queued when event is null.
bool TakeEvent(SDL_Event* event) {
    if (event != nullptr)
        return SDL_PollEvent(event) == 1;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace

bool WaitForEvent(SDL_Window* window, SDL_Event* event, int timeoutMs) {
    Display* const display = window != nullptr ? SdlX11Display(window) : nullptr;
    if (!display) // elsewhere SDL's wake-ups name no window
        return timeoutMs < 0 ? SDL_WaitEvent(event) == 1
                             : SDL_WaitEventTimeout(event, timeoutMs) == 1;
    const Uint64 start = SDL_GetTicks64();
    while (!TakeEvent(event)) {
        // The poll ended a cycle: anything queued after it, or read from the connection by
        // Xlib meanwhile, is taken by the next poll; otherwise the connection is quiet.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
            XEventsQueued(display, QueuedAlready) > 0)
            continue;
        int sleep = kLongestSleepMs;
        if (timeoutMs >= 0) {
            const Uint64 waited = SDL_GetTicks64() - start;
            if (waited >= static_cast<Uint64>(timeoutMs))
                return false;
            sleep = std::min(sleep, static_cast<int>(static_cast<Uint64>(timeoutMs) - waited));
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, sleep);
    }
    return true;
}
