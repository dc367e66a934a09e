/*
 * Translates SDL events into the characters, shift state, wheel delta, mouse button and key codes
 * that input handlers take. Each function reads only its arguments, so calls may come in any
 * order. A key press can give a key code and characters from the same event: control characters
 * come from the key event, printable ones from SDL's separate text input event, so that no
 * character arrives twice.
 */
#include "platform/input_events.h"

#include "platform/utf8.h"

#include <algorithm>
#include <cmath>

namespace {

std::u32string CharactersOfKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Ctrl together with Alt does not count as Ctrl: Ctrl+Alt+A gives no control character.
    const bool ctrlOnly = (key.keysym.mod & KMOD_CTRL) && !alt;
    // As on the desktop the handlers come from: Ctrl+Enter is a line feed, Alt+Enter no
    // character at all; Shift makes no difference.
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        if (alt)
            return {};
        return ctrlOnly ? U"\n" : U"\r";
    }
    if (sym == SDLK_ESCAPE)
        return U"\x1B";
    // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
    if (ctrlOnly && sym >= SDLK_a && sym <= SDLK_z)
        return std::u32string(1, static_cast<char32_t>(sym - SDLK_a + 1));
    if (ctrlOnly && sym == SDLK_LEFTBRACKET)
        return U"\x1B";
    return {}; // printable characters come as text input
}

} // namespace

std::u32string CharactersOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return CharactersOfKey(event.key);
    case SDL_TEXTINPUT:
        return DecodeUtf8(event.text.text);
    default:
        return {};
    }
}

TShiftState ShiftStateOf(std::uint32_t mouseButtons, SDL_Keymod modifiers) {
    TShiftState s = 0;
    if (modifiers & KMOD_SHIFT)
        s |= ssShift;
    if (modifiers & KMOD_ALT)
        s |= ssAlt;
    if (modifiers & KMOD_CTRL)
        s |= ssCtrl;
    if (mouseButtons & SDL_BUTTON_LMASK)
        s |= ssLeft;
    if (mouseButtons & SDL_BUTTON_RMASK)
        s |= ssRight;
    if (mouseButtons & SDL_BUTTON_MMASK)
        s |= ssMiddle;
    return s;
}

std::int32_t WheelDeltaOf(const SDL_MouseWheelEvent& wheel) {
    const float notches =
        wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    // A NaN would pass through the clamp below, and rounding it has no defined result.
    if (!std::isfinite(notches))
        return 0;
    // A flood of notches in one event cannot overflow the delta.
    const double delta = std::clamp(static_cast<double>(notches) * WheelDeltaPerNotch, -1e9, 1e9);
    return static_cast<std::int32_t>(std::lround(delta));
}

std::optional<TMouseButton> MouseButtonOf(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return TMouseButton::mbLeft;
    case SDL_BUTTON_RIGHT:
        return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

// Gives the first press of a hold only; KeyRepeatCodeOf takes the rest, so a key-down event has a
// code from exactly one of the two.
std::optional<TKeyCode> KeyDownCodeOf(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0)
        return std::nullopt;
    return event.key.keysym.sym;
}

std::optional<TKeyCode> KeyRepeatCodeOf(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat == 0)
        return std::nullopt;
    return event.key.keysym.sym;
}
