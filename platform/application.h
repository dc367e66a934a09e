// The application object: runs the message loop of the main form, fires the idle event
// whenever the queue is empty, and shows any error that escapes a handler in a message box
// (caption: the application's title) before going on with the next event.
#pragma once

#include "platform/form.h"

#include <SDL.h>
#include <exception>
#include <functional>
#include <string>
#include <utility>

class TApplication {
public:
    // Done is true on entry; left true, the loop waits for the next event, set false, it fires
    // the idle event again as soon as the queue is empty.
    using TIdleEvent = std::function<void(bool& done)>;

    explicit TApplication(std::string title) : title_(std::move(title)) {}

    const std::string& Title() const { return title_; }

    // Shows mainForm and dispatches its events until it is closed (its close box, Close(), or
    // SIGINT/SIGTERM, which SDL turns into a quit request).
    void Run(TForm& mainForm);

    // Hands one event to mainForm's handlers, as Run does.
    void Dispatch(TForm& mainForm, const SDL_Event& event);

    // The default error handler: the error's message in a message box titled Title().
    void ShowException(const std::exception_ptr& error) const;

    TIdleEvent OnIdle;

private:
    // Runs handler; an escaping error is shown and swallowed, so the loop goes on.
    template <typename Handler> void Guarded(Handler&& handler) {
        try {
            handler();
        } catch (...) {
            ShowException(std::current_exception());
        }
    }
    void Idle(TForm& mainForm);

    std::string title_;
};
