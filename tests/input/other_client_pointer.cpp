/*
 * Warps the pointer over its own X connection, held for the object's lifetime.
 */
#include "other_client_pointer.h"

#include <X11/Xlib.h>
#include <stdexcept>

OtherClientPointer::OtherClientPointer() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        throw std::runtime_error("cannot open the X display");
}

OtherClientPointer::~OtherClientPointer() {
    XCloseDisplay(display_);
}

void OtherClientPointer::MoveTo(std::int32_t x, std::int32_t y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    // Xlib buffers requests, so without this the warp could still be unsent on return.
    XSync(display_, False);
}
