// What the desktop's window manager does for the program's windows, where SDL cannot say.
#pragma once

#include <SDL.h>

// Whether asking SDL for a full-screen window gets one. On X11 that takes a window manager
// that knows the EWMH full-screen state: without one SDL takes the window as full screen while
// it stays as it was. Elsewhere (Wayland) the compositor always does it.
bool WindowManagerDoesFullScreen(SDL_Window* window);
