#include "held_keys.h"

#include "x11_display.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct BoxKey {
    SDL_Scancode scancode;
    KeySym keysym;
    std::string_view text; // what it types, as SDL's text input reports it
};
constexpr std::array<BoxKey, 4> kBoxKeys{{
    {SDL_SCANCODE_RETURN, XK_Return, ""},
    {SDL_SCANCODE_KP_ENTER, XK_KP_Enter, ""},
    {SDL_SCANCODE_SPACE, XK_space, " "},
    {SDL_SCANCODE_ESCAPE, XK_Escape, ""},
}};

std::array<bool, kBoxKeys.size()> takenKeys{};

// The X server's own record of which keys are down, where there is one.
bool IsDown(const BoxKey& key) {
    if (Display* display = OwnX11Display()) {
        const KeyCode code = XKeysymToKeycode(display, key.keysym);
        if (code == 0)
            return false;
        char keys[32] = {};
        XQueryKeymap(display, keys);
        return (keys[code / 8] >> (code % 8)) & 1;
    }
    // Elsewhere SDL's record is the best there is.
    return SDL_GetKeyboardState(nullptr)[key.scancode] != 0;
}

// Whether a release of key waits in SDL's queue. The X server answers for now, while events
// it sent before may still be on their way: a key is only free once its last release is read.
bool ReleaseQueued(SDL_Scancode key) {
    SDL_PumpEvents();
    std::array<SDL_Event, 64> events;
    const int count = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT,
                                     SDL_KEYUP, SDL_KEYUP);
    return std::any_of(events.begin(), events.begin() + std::max(count, 0),
                       [&](const SDL_Event& e) { return e.key.keysym.scancode == key; });
}

void FreeKeysThatAreUp() {
    for (std::size_t i = 0; i < kBoxKeys.size(); ++i)
        if (takenKeys[i] && !IsDown(kBoxKeys[i]) && !ReleaseQueued(kBoxKeys[i].scancode))
            takenKeys[i] = false;
}

} // namespace

void TakeHeldBoxKeys() {
    for (std::size_t i = 0; i < kBoxKeys.size(); ++i)
        if (IsDown(kBoxKeys[i]))
            takenKeys[i] = true;
}

bool IsTakenKeyInput(const SDL_Event& event) {
    if (std::none_of(takenKeys.begin(), takenKeys.end(), [](bool t) { return t; }))
        return false;
    for (std::size_t i = 0; i < kBoxKeys.size(); ++i) {
        if (!takenKeys[i])
            continue;
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == kBoxKeys[i].scancode)
            return true;
        if (event.type == SDL_TEXTINPUT && !kBoxKeys[i].text.empty() &&
            event.text.text == kBoxKeys[i].text)
            return true;
    }
    if (event.type == SDL_KEYUP ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
        FreeKeysThatAreUp();
    return false;
}
