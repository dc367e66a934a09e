/*
 * Translates SDL key, text and wheel events into the characters, shift flags and wheel deltas that
 * TApplication::Dispatch passes to the form's handlers. A key press yields only control codes and
 * text input yields the typed characters, so one keystroke is not delivered twice. The functions
 * share no state: each result depends on the arguments alone.
 */
#include "platform/input_events.h"

#include <algorithm>
#include <cmath>

namespace {

// Decodes UTF-8 text; a malformed sequence yields U+FFFD and decoding resumes after it.
std::u32string DecodeUtf8(const char* text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char lead = *s++;
        int more = 0;
        char32_t c = lead;
        if (lead >= 0xF0 && lead < 0xF5) {
            more = 3;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            more = lead < 0xF0 ? 2 : -1;
            c = lead & 0x0F;
        } else if (lead >= 0xC2) {
            more = 1;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            // Stray continuation bytes (0x80 to 0xBF) and the leads 0xC0 and 0xC1, which could
            // only start overlong forms, end up here.
            more = -1;
        }
        if (more < 0) {
            out.push_back(U'\uFFFD');
            continue;
        }
        for (; more > 0; --more) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end. The failing byte is not consumed; the outer loop takes it as the next lead.
            if ((*s & 0xC0) != 0x80) {
                c = U'\uFFFD';
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            c = (c << 6) | (*s++ & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

std::u32string CharactersOfKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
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
    // Ctrl+C gives 3; with Alt held as well, ctrlOnly is false and nothing is yielded.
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
    // A NaN would pass through the clamp unchanged, and lround has no defined result for it.
    if (!std::isfinite(notches))
        return 0;
    // A flood of notches in one event cannot overflow the delta.
    const double delta = std::clamp(static_cast<double>(notches) * WheelDeltaPerNotch, -1e9, 1e9);
    // Rounds to the nearest unit: a quarter notch gives 30, or -30 when flipped.
    return static_cast<std::int32_t>(std::lround(delta));
}
