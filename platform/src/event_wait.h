// Waiting for the next event in the program's message loops (the application's and a message
// box's).
//
// On X11, SDL_WaitEvent posts a wake-up to the newest window whenever an event is queued while
// it waits, and sends it over a second connection of its own. The newest window is often a
// message box that the very input being queued closes: destroyed over SDL's first connection,
// it can be gone when the server takes the wake-up, and the BadWindow error that follows ends
// the process in Xlib's default handler. So on X11 the loops wait on SDL's connection
// themselves, and nothing is posted to any window.
#pragma once

#include <SDL.h>

// Waits until SDL's queue holds an event, at most timeoutMs (negative: as long as it takes), and
// takes it into event, or leaves it queued when event is null. window is one of the program's
// windows (it names SDL's connection). True when an event came; false when the time ran out or
// on an error SDL reports.
bool WaitForEvent(SDL_Window* window, SDL_Event* event, int timeoutMs = -1);
