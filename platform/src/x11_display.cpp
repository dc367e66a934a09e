/*
 * Both connection lookups return null off X11, so one pointer test covers it.
 */
#include "x11_display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>
#include <memory>

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

Display* SdlX11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version before filling info; without it the query can fail.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

Display* OwnX11Display() {
    if (!OnX11())
        return nullptr;
    struct Closer {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    // A failed open is kept too: later calls return null without retrying.
    static const std::unique_ptr<Display, Closer> display{XOpenDisplay(nullptr)};
    return display.get();
}
