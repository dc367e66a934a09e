// Modal message boxes with one OK button: the program's own window (message_box_window.h) and
// the nested message loop that runs while it is open. One box takes input at a time: a box
// opened while another is open (an error raised behind it) comes on top, and the one beneath
// waits for it. Boxes go through a replaceable sink so that tests can record messages instead
// of blocking; where no window can be shown (no display), the text goes to stderr as
// "<caption>: <text>".
#pragma once

#include <SDL.h>
#include <functional>
#include <string>

class TMessageBoxWindow;

using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;

// The window a box belongs to, and what runs while the box is open.
struct TMessageBoxOwner {
    // The box is centred over it and modal to it: its input is ignored while the box is open.
    // Closing it, like a quit request, closes the box and is then handled as usual.
    SDL_Window* Window = nullptr;
    // Fired whenever the box's queue is empty, like the application's idle event (done is
    // true on entry; left true, the loop waits for the next event, set false, it fires again
    // at once). Empty: nothing else runs while the box is open.
    std::function<void(bool& done)> Idle;
};

// Shows text under caption in a box with no owner window and returns once the user has
// dismissed it (or the sink returned).
void ShowMessageBox(const std::string& caption, const std::string& text);

// The same, owned as owner says.
void ShowMessageBox(const TMessageBoxOwner& owner, const std::string& caption,
                    const std::string& text);

// The innermost open box, the one that takes input; null when no box is open.
const TMessageBoxWindow* ActiveMessageBox();

// Installs sink and returns the previous one; an empty sink restores the real box.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
