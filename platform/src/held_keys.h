// Keys held down when a message box opens (the Return that asked for the limit message, say).
// The box closes when one of its keys is pressed and released while it is open; a key already
// down must not count through the repeats of the same hold, nor close the box when let go, nor
// reach the main window through its repeats once the box is gone. Such a key is taken until it
// is really released. Every message loop asks IsTakenKeyInput first.
//
// SDL's events alone cannot say when that is: when the keyboard focus moves between the
// program's windows, SDL reports a held key released and pressed afresh. So a release counts
// once the X server says the key is up and no later release of it waits in the queue (the
// repeats before that one are still the same hold).
#pragma once

#include <SDL.h>

// Takes each key that closes a message box (Return, keypad Enter, Space, Escape) and is held
// down now.
void TakeHeldBoxKeys();

// True when event is a press or repeat of a taken key, or the text it types: nobody's input. A
// release of a taken key, or the keyboard focus coming to one of the program's windows, frees the
// taken keys that are up by then.
bool IsTakenKeyInput(const SDL_Event& event);
