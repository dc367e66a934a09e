// A seam in the link of the platform's window tests (it wraps SDL_ShowWindow): an action run
// once, right after the next window is shown, before the code that showed it goes on.
#pragma once

#include <SDL.h>
#include <functional>

void AfterNextWindowShown(std::function<void(SDL_Window*)> action);
