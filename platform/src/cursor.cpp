#include "platform/cursor.h"

#include "platform/os_error.h"
#include "x11_display.h"

#include <SDL.h>
#include <X11/Xlib.h>

namespace {

class SystemCursor final : public TCursorSource {
public:
    // SDL answers SDL_GetGlobalMouseState on X11 from a cache that only raw device motion
    // refreshes; synthetic input (XTEST, remote desktops) and other clients' warps leave it
    // stale, and a drag would then jump. So the server is asked itself.
    TPoint Position() override {
        if (OnX11()) {
            Display* display = OwnX11Display();
            if (!display)
                throw EOSError("Cannot read the mouse cursor position: cannot open the X display");
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
            unsigned int buttons = 0;
            if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                               &windowX, &windowY, &buttons))
                throw EOSError("Cannot read the mouse cursor position: it is on another screen");
            return {rootX, rootY};
        }
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }
    bool MoveTo(TPoint p) override { return SDL_WarpMouseGlobal(p.X, p.Y) == 0; }
};

SystemCursor systemCursor;
TCursorSource* current = &systemCursor;

} // namespace

TPoint GetCursorPos() {
    return current->Position();
}

void SetCursorPos(std::int32_t x, std::int32_t y) {
    // Nothing is lost when the system refuses: the drag's next event measures from wherever
    // the cursor really is.
    current->MoveTo({x, y});
}

TCursorSource* SetCursorSource(TCursorSource* source) {
    TCursorSource* previous = current == &systemCursor ? nullptr : current;
    current = source ? source : &systemCursor;
    return previous;
}
