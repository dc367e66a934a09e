#include "window_manager.h"

#include "x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace {

// The 32-bit items (Xlib hands them over as longs) of a window's property of the given type, at
// most maxCount of them; none when the property is missing or of another type.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property, Atom type,
                                         long maxCount) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, maxCount, False, type, &actualType,
                           &format, &count, &left, &data) == Success &&
        actualType == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The window a property of type WINDOW names, or None.
Window WindowProperty(Display* display, Window window, Atom property) {
    const std::vector<unsigned long> items = PropertyItems(display, window, property, XA_WINDOW, 1);
    return items.size() == 1 ? items.front() : None;
}

bool ListsAtom(Display* display, Window window, Atom property, Atom wanted) {
    const std::vector<unsigned long> items =
        PropertyItems(display, window, property, XA_ATOM, 4096);
    return std::find(items.begin(), items.end(), wanted) != items.end();
}

// Errors while reading a window that has just gone away are expected here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

bool WindowManagerDoesFullScreen(SDL_Window* window) {
    Display* const display = SdlX11Display(window);
    if (!display)
        return true;
    const Window root = DefaultRootWindow(display);
    // A running EWMH window manager names its check window on the root and on that window
    // itself; a name left behind by one that has gone names nothing.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreErrors);
    const Window manager = WindowProperty(display, root, check);
    const bool running = manager != None && WindowProperty(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running && ListsAtom(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                                XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}
