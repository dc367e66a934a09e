#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>
#include <utility>

namespace {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text) {
    if (const auto& sink = Sink()) {
        sink(caption, text);
        return;
    }
    // No owner window, as the messages are shown. Where no dialog can be shown (no display),
    // the message must still reach someone.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(),
                                 nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    return std::exchange(Sink(), std::move(sink));
}
