#include "platform/message_box.h"

#include "event_wait.h"
#include "held_keys.h"
#include "platform/font_face.h"
#include "platform/message_box_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kFontCellPx = 16;

MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}

// The boxes open now, innermost last.
std::vector<TMessageBoxWindow*>& OpenBoxes() {
    static std::vector<TMessageBoxWindow*> boxes;
    return boxes;
}

// The desktop's sans face, found once and kept for the run; null when there is none.
const TFontFace* BoxFace() {
    static const std::unique_ptr<TFontFace> face = TFontFace::Open("sans-serif", kFontCellPx);
    return face.get();
}

// A window can be shown where SDL's video runs on a real display; the offscreen and dummy
// drivers show nobody anything, and a box there would wait for ever.
bool CanShowWindows() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool IsCloseOf(const SDL_Event& event, SDL_Window* window) {
    return window && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
           event.window.windowID == SDL_GetWindowID(window);
}

// A quit request or the owner's close is already queued: the program is on its way out.
bool QuitPending(SDL_Window* owner) {
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT))
        return true;
    std::array<SDL_Event, 64> events;
    const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT,
                                     SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(events.begin(), events.begin() + std::max(count, 0),
                       [&](const SDL_Event& e) { return IsCloseOf(e, owner); });
}

std::uint32_t WindowIDOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTEDITING:
        return event.edit.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        return 0;
    }
}

bool IsExposure(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             event.window.event == SDL_WINDOWEVENT_SHOWN);
}

// One event while box is the innermost open box. Only box takes input; a box beneath it is
// only drawn again when uncovered, and everything meant for other windows (the owner's keys,
// clicks, drags and wheel turns) is dropped. A quit request or the owner's close (taken from
// the queue by a wait) closes the box and is queued again for the loop outside.
void Route(TMessageBoxWindow& box, SDL_Window* owner, SDL_Event event) {
    if (IsTakenKeyInput(event))
        return;
    if (event.type == SDL_QUIT || IsCloseOf(event, owner)) {
        box.Close();
        SDL_PushEvent(&event);
        return;
    }
    const std::uint32_t id = WindowIDOf(event);
    if (id == 0)
        return;
    if (id == box.WindowID()) {
        box.HandleEvent(event);
        return;
    }
    for (TMessageBoxWindow* beneath : OpenBoxes())
        if (beneath->WindowID() == id && IsExposure(event))
            beneath->Present();
}

// The keyboard goes to the box if the program has it now, as a window manager would hand it to
// a new dialog (the box may open with no window manager at all).
void TakeFocus(const TMessageBoxWindow& box) {
    if (!SDL_GetKeyboardFocus())
        return;
    SDL_RaiseWindow(box.Handle());
    SDL_SetWindowInputFocus(box.Handle());
}

// When the box goes, the keyboard (if the program has it) goes back to the box beneath it or
// to the owner; with no window manager it would otherwise go nowhere.
void ReturnFocus(SDL_Window* owner) {
    if (!SDL_GetKeyboardFocus())
        return;
    const auto& open = OpenBoxes();
    SDL_Window* const next = open.size() > 1 ? open[open.size() - 2]->Handle() : owner;
    if (next)
        SDL_SetWindowInputFocus(next);
}

// The box's own message loop: events first, then the owner's idle event whenever the queue is
// empty, as the application's loop does, until the box is closed.
void RunModal(TMessageBoxWindow& box, const TMessageBoxOwner& owner) {
    auto& open = OpenBoxes();
    open.push_back(&box);
    struct Pop {
        std::vector<TMessageBoxWindow*>& open;
        ~Pop() { open.pop_back(); }
    } pop{open};

    TakeFocus(box);
    SDL_Event event;
    while (!box.Closed()) {
        // A quit request closes the box and stays queued for the loop outside. (One taken
        // from the queue is queued again, but SDL hands out what was queued during a poll
        // cycle only after the next idle event.)
        if (QuitPending(owner.Window))
            break;
        if (SDL_PollEvent(&event)) {
            Route(box, owner.Window, event);
            continue;
        }
        bool done = true;
        if (owner.Idle)
            owner.Idle(done);
        if (done && !box.Closed() && WaitForEvent(box.Handle(), &event))
            Route(box, owner.Window, event);
    }
    ReturnFocus(owner.Window);
}

void WriteToStderr(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text) {
    ShowMessageBox(TMessageBoxOwner{}, caption, text);
}

void ShowMessageBox(const TMessageBoxOwner& owner, const std::string& caption,
                    const std::string& text) {
    if (const auto& sink = Sink()) {
        sink(caption, text);
        return;
    }
    // Where no box can be shown, or the program is about to quit, the message must still
    // reach someone.
    const TFontFace* const face = CanShowWindows() ? BoxFace() : nullptr;
    if (!face || QuitPending(owner.Window)) {
        WriteToStderr(caption, text);
        return;
    }
    // A key already held when the message is asked for (the Return that asked for it) is not
    // the answer to it; one pressed once the box is up is, however soon.
    TakeHeldBoxKeys();
    std::unique_ptr<TMessageBoxWindow> box;
    try {
        box = std::make_unique<TMessageBoxWindow>(*face, caption, text, owner.Window);
    } catch (const std::exception& e) {
        WriteToStderr(caption, text);
        std::fprintf(stderr, "(shown here: %s)\n", e.what());
        return;
    }
    RunModal(*box, owner);
}

const TMessageBoxWindow* ActiveMessageBox() {
    const auto& open = OpenBoxes();
    return open.empty() ? nullptr : open.back();
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    return std::exchange(Sink(), std::move(sink));
}
