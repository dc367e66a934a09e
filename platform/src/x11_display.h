// The X server behind SDL's video driver, where the platform layer talks to it itself: whether
// SDL runs on X11, SDL's own connection to it, and a connection of our own for questions that
// SDL's records answer stale (the pointer's position, the keys held down).
#pragma once

#include <SDL.h>

struct _XDisplay; // Xlib's Display, kept out of the includers' namespace with Xlib's macros

// SDL's video driver is the X11 one.
bool OnX11();

// SDL's connection for window; null when window is not an X11 window.
_XDisplay* SdlX11Display(SDL_Window* window);

// A connection of our own, opened on first use and kept for the run (only the main thread uses
// it); null when SDL does not run on X11 or the display cannot be opened.
_XDisplay* OwnX11Display();
