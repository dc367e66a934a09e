#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>
#include <utility>

namespace {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}

bool IsInput(Uint32 type) {
    switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

// Keeps events other than input that reached SDL's queue at or after *since (in ms).
int KeepUnlessInputSince(void* since, SDL_Event* event) {
    return !(IsInput(event->type) &&
             SDL_TICKS_PASSED(event->common.timestamp, *static_cast<Uint32*>(since)));
}
} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text) {
    if (const auto& sink = Sink()) {
        sink(caption, text);
        return;
    }
    // No owner window, as the messages are shown. Where no dialog can be shown (no display),
    // the message must still reach someone.
    Uint32 shownAt = SDL_GetTicks();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    // The box is modal: keys and clicks given while it was open (the Return that closed it,
    // a held key's repeats) were meant for it, not for the windows behind it.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_FilterEvents(KeepUnlessInputSince, &shownAt);
    }
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    return std::exchange(Sink(), std::move(sink));
}
