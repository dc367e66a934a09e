/*
 * Run drains queued events through Dispatch and calls Idle only when none is left; Idle may then
 * block until the next event. Closing is a state of the form: Dispatch calls Close, and the loops
 * test Closed() to stop.
 */
#include "platform/application.h"

#include "platform/message_box.h"

void TApplication::Run(TForm& mainForm) {
    mainForm.Show();
    SDL_Event event;
    while (!mainForm.Closed()) {
        if (SDL_PollEvent(&event)) {
            Dispatch(mainForm, event);
            continue;
        }
        Idle(mainForm);
    }
}

void TApplication::Idle(TForm& mainForm) {
    // Without a handler this stays true and the loop sleeps between events. A handler that throws
    // before clearing it also leads to a wait, so its error box does not reappear in a tight loop.
    bool done = true;
    if (OnIdle)
        Guarded([&] { OnIdle(done); });
    SDL_Event event;
    // The handler may have closed the form; waiting then could block with no further event to end
    // it.
    if (done && !mainForm.Closed() && SDL_WaitEvent(&event))
        Dispatch(mainForm, event);
}

void TApplication::Dispatch(TForm& mainForm, const SDL_Event& event) {
    const std::uint32_t id = mainForm.WindowID();
    switch (event.type) {
    case SDL_QUIT:
        mainForm.Close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == id && event.window.event == SDL_WINDOWEVENT_CLOSE)
            mainForm.Close();
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        // The two event types keep their window ID in different union members, so the type decides
        // which one is read.
        if ((event.type == SDL_KEYDOWN ? event.key.windowID : event.text.windowID) != id ||
            !mainForm.OnKeyPress)
            break;
        for (char32_t c : CharactersOf(event)) {
            Guarded([&] { mainForm.OnKeyPress(c); });
            // One event can carry several characters; those after the one that closed the form are
            // dropped.
            if (mainForm.Closed())
                break;
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == id && mainForm.OnMouseMove)
            Guarded([&] {
                mainForm.OnMouseMove(ShiftStateOf(event.motion.state, SDL_GetModState()),
                                     event.motion.x, event.motion.y);
            });
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.windowID == id && mainForm.OnMouseWheel)
            Guarded([&] {
                // The event carries the pointer's place: no cursor query that could fail
                // and lose the notch.
                bool handled = false;
                mainForm.OnMouseWheel(
                    ShiftStateOf(SDL_GetMouseState(nullptr, nullptr), SDL_GetModState()),
                    WheelDeltaOf(event.wheel),
                    mainForm.ClientToScreen({event.wheel.mouseX, event.wheel.mouseY}), handled);
            });
        break;
    default:
        break;
    }
}

void TApplication::ShowException(const std::exception_ptr& error) const {
    std::string text;
    // An exception_ptr gives no direct access to its object, so it is rethrown to be caught by
    // type.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    ShowMessageBox(title_, text);
}
