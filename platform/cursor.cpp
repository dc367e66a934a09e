/*
 * Reads and moves the mouse pointer in desktop coordinates through SDL; a failed move is reported
 * as an error.
 */
#include "platform/cursor.h"

#include "platform/os_error.h"

#include <SDL.h>

TPoint GetCursorPos() {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {x, y};
}

void SetCursorPos(std::int32_t x, std::int32_t y) {
    if (SDL_WarpMouseGlobal(x, y) != 0)
        RaiseLastSDLError("Cannot move the mouse cursor");
}
