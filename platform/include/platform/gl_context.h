// The OpenGL rendering context of a window: created with a requested pixel format, made
// current on the calling thread, released, deleted, and its back buffer presented.
// The window (SDL_Window*) stands where a device context would; SDL_GLContext is the context.
#pragma once

#include <SDL.h>
#include <cstdint>

struct TGLOptions {
    bool DoubleBuffer = false;
    bool GDI = false; // drawing into the window by the system's 2D API: not available here
    bool Stereo = false;
};

// Creates a context for dc with colorBits colour bits (alpha not counted), depthBits,
// stencilBits, accumBits and auxBuffers; layer 0 is the main plane.
// Each count must lie in 0..255, else ERangeError before anything else is done. A null dc, a
// format the system cannot give (GDI drawing, auxiliary buffers, overlay or underlay layers)
// or a failed creation raise EOSError with the reason.
SDL_GLContext CreateGLContext(SDL_Window* dc, TGLOptions options, int colorBits, int depthBits,
                              int stencilBits, int accumBits, int auxBuffers, int layer);

// Makes rc current on dc for the calling thread. A null dc raises EAssertionFailed "DC must
// not be 0", then a null rc "RC must not be 0"; a refusal by the system raises EOSError.
void MakeGLContextCurrent(SDL_Window* dc, SDL_GLContext rc);

// Leaves the calling thread with no current context.
void ClearCurrentGLContext();

void DeleteGLContext(SDL_GLContext rc);

// Presents the back buffer of dc.
void SwapGLBuffers(SDL_Window* dc);
