/*
 * Throws SDL's last error as an EOSError, copied before it is cleared.
 */
#include "platform/os_error.h"

#include <SDL.h>

void RaiseLastSDLError(const std::string& what) {
    const std::string text = SDL_GetError();
    SDL_ClearError();
    throw EOSError(what + ": " + (text.empty() ? "a system call failed" : text));
}
