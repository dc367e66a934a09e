// The application object: runs the message loop of the main form, fires the idle event
// whenever the queue is empty, and shows any error that escapes a handler in a message box
// (caption: the application's title) before going on with the next event. Its message boxes
// are owned by and modal to the main form while the loop runs.
#pragma once

#include "platform/form.h"

#include <SDL.h>
#include <cstdint>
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

    // Waits until an event is queued or timeoutMs milliseconds have passed, without taking the
    // event from the queue (the loop dispatches it next); true when one is queued. An idle
    // handler that wants its next call no sooner than some time waits here and leaves done
    // false, so the loop neither spins nor keeps events waiting.
    bool WaitForEvent(std::uint32_t timeoutMs) const;

    // Hands one event to mainForm's handlers, as Run does.
    void Dispatch(TForm& mainForm, const SDL_Event& event);
    // How many events Dispatch has been handed: an idle handler that sees the same number as
    // last time knows that no input or window change came in between.
    std::uint64_t DispatchedEvents() const { return dispatched_; }

    // The default error handler: the error's message in a message box titled Title(). No
    // frames run while it is open.
    void ShowException(const std::exception_ptr& error) const;

    // Whether the idle event keeps firing while a message box is open.
    enum class TIdleWhileOpen { Stop, Fire };

    // Shows text in a message box titled Title() and returns once it is dismissed. While the
    // loop runs (Run or Dispatch) the box is owned by and modal to the main form, which takes
    // no input meanwhile and is deactivated (its OnDeactivate fires) as the box opens, as when
    // it loses the focus; before, it has no owner. With Fire, the box's loop fires the idle
    // event as Run does, so frames go on behind it, until one raises an error: that error is
    // shown and the box then waits for its answer with no frames behind it.
    void MessageBox(const std::string& text, TIdleWhileOpen idle = TIdleWhileOpen::Stop) const;

    TIdleEvent OnIdle;

private:
    // Runs handler; an escaping error is shown and swallowed, so the loop goes on.
    template <typename Handler> void Guarded(Handler&& handler) const {
        try {
            handler();
        } catch (...) {
            ShowException(std::current_exception());
        }
    }
    void Idle(TForm& mainForm);
    // Fires form's OnDeactivate, guarded, as a box opens over it.
    void Deactivate(TForm& form) const;
    // Fires OnIdle once, guarded; done as OnIdle left it.
    void FireIdle(bool& done) const;

    std::string title_;
    TForm* mainForm_ = nullptr; // the form whose loop runs now, if any
    std::uint64_t dispatched_ = 0;
    mutable bool deactivating_ = false; // Deactivate is running
};
