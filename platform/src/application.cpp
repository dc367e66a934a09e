#include "platform/application.h"

#include "event_wait.h"
#include "held_keys.h"
#include "platform/message_box.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Names form as the main form for as long as it lives.
class TMainFormScope {
public:
    TMainFormScope(TForm*& slot, TForm& form) : slot_(slot), outer_(std::exchange(slot, &form)) {}
    ~TMainFormScope() { slot_ = outer_; }
    TMainFormScope(const TMainFormScope&) = delete;
    TMainFormScope& operator=(const TMainFormScope&) = delete;

private:
    TForm*& slot_;
    TForm* outer_;
};

} // namespace

void TApplication::Run(TForm& mainForm) {
    const TMainFormScope scope(mainForm_, mainForm);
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

void TApplication::FireIdle(bool& done) const {
    if (OnIdle)
        Guarded([&] { OnIdle(done); });
}

void TApplication::Idle(TForm& mainForm) {
    bool done = true;
    FireIdle(done);
    SDL_Event event;
    if (done && !mainForm.Closed() && ::WaitForEvent(mainForm.Handle(), &event))
        Dispatch(mainForm, event);
}

bool TApplication::WaitForEvent(std::uint32_t timeoutMs) const {
    // A signed timeout; no frame waits anywhere near 2^31 ms.
    const int timeout = static_cast<int>(std::min<std::uint32_t>(timeoutMs, 1u << 30));
    // Null: the event stays queued for the loop.
    return ::WaitForEvent(mainForm_ != nullptr ? mainForm_->Handle() : nullptr, nullptr, timeout);
}

void TApplication::Dispatch(TForm& mainForm, const SDL_Event& event) {
    ++dispatched_;
    if (IsTakenKeyInput(event))
        return; // a key held over from a message box
    const TMainFormScope scope(mainForm_, mainForm);
    const std::uint32_t id = mainForm.WindowID();
    switch (event.type) {
    case SDL_QUIT:
        mainForm.Close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id)
            break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            mainForm.Close();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mainForm.OnDeactivate)
            Guarded([&] { mainForm.OnDeactivate(); });
        break;
    case SDL_KEYDOWN:
        if (event.key.windowID != id)
            break;
        // First the key, then whatever character it types, as the desktop has it.
        if (const auto key = KeyDownCodeOf(event); key && mainForm.OnKeyDown) {
            Guarded([&] { mainForm.OnKeyDown(*key, ShiftStateOf(0, SDL_GetModState())); });
            if (mainForm.Closed())
                break;
        } else if (const auto held = KeyRepeatCodeOf(event); held && mainForm.OnKeyRepeat) {
            Guarded([&] { mainForm.OnKeyRepeat(*held, ShiftStateOf(0, SDL_GetModState())); });
            if (mainForm.Closed())
                break;
        }
        [[fallthrough]];
    case SDL_TEXTINPUT:
        if ((event.type == SDL_KEYDOWN ? event.key.windowID : event.text.windowID) != id ||
            !mainForm.OnKeyPress)
            break;
        for (char32_t c : CharactersOf(event)) {
            Guarded([&] { mainForm.OnKeyPress(c); });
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
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        const auto button = MouseButtonOf(b.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const TForm::TMouseButtonEvent& handler = down ? mainForm.OnMouseDown : mainForm.OnMouseUp;
        if (b.windowID != id || !button || !handler)
            break;
        // The other buttons as they are now; this one as the event leaves it.
        std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        buttons = down ? buttons | SDL_BUTTON(b.button) : buttons & ~SDL_BUTTON(b.button);
        Guarded([&] { handler(*button, ShiftStateOf(buttons, SDL_GetModState()), b.x, b.y); });
        break;
    }
    case SDL_DROPFILE: {
        // The name is the program's to free, whoever the event was for.
        const std::unique_ptr<char, decltype(&SDL_free)> file(event.drop.file, SDL_free);
        if (file && (event.drop.windowID == id || event.drop.windowID == 0) && mainForm.OnDropFile)
            Guarded([&] { mainForm.OnDropFile(file.get()); });
        break;
    }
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
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error";
    }
    MessageBox(text);
}

void TApplication::MessageBox(const std::string& text, TIdleWhileOpen idle) const {
    TMessageBoxOwner owner;
    if (mainForm_) {
        owner.Window = mainForm_->Handle();
        Deactivate(*mainForm_);
    }
    if (idle == TIdleWhileOpen::Fire)
        // An error raised by a frame is shown, and the frames behind this box stop there: the
        // next would most likely raise it again, and its box would follow each one closed.
        owner.Idle = [this, failed = false](bool& done) mutable {
            if (failed || !OnIdle)
                return; // done stays true: the box waits for its answer
            try {
                OnIdle(done);
            } catch (...) {
                failed = true;
                done = true;
                ShowException(std::current_exception());
            }
        };
    ShowMessageBox(owner, title_, text);
}

void TApplication::Deactivate(TForm& form) const {
    // Only the first box over the form deactivates it (a box above another finds it inactive),
    // and a deactivation whose error is being shown does not start again for that error's box.
    if (ActiveMessageBox() || deactivating_ || !form.OnDeactivate)
        return;
    deactivating_ = true;
    Guarded([&] { form.OnDeactivate(); });
    deactivating_ = false;
}
