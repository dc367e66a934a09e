/*
 * Turns keysyms into fake key events, waiting for the server after each, and lists the keys held
 * down so that the destructor can release those left pressed.
 */
#include "xtest_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void Send(Display* display, KeySym key, bool press) {
    const KeyCode code = XKeysymToKeycode(display, key);
    if (code == 0)
        throw std::runtime_error("no key code for keysym " + std::to_string(key));
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
}

} // namespace

XTestKeys::XTestKeys() : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        throw std::runtime_error("cannot open the X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // A destructor does not run when its constructor throws, so the connection is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
}

XTestKeys::~XTestKeys() {
    for (const KeySym key : down_)
        Send(display_, key, false);
    XCloseDisplay(display_);
}

void XTestKeys::Press(KeySym key) {
    Send(display_, key, true);
    down_.push_back(key);
}

void XTestKeys::Release(KeySym key) {
    Send(display_, key, false);
    // Removes every entry for key, so one Release also clears a key that was pressed twice.
    down_.erase(std::remove(down_.begin(), down_.end(), key), down_.end());
}
