// Keyboard, button and wheel events become the character codes, key codes, buttons and deltas
// the handlers expect.
#include "platform/input_events.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Translates hand-made SDL events and masks into the program's own characters, key codes, shift
// states, wheel deltas and buttons, and compares the results. The builders zero the whole
// structure and fill in the fields the tests vary, so no window or event queue is involved. The
// larger tests run a table of named cases, and the name is printed when a case fails. One key
// press may feed several translations, so the tables also pin down which events give nothing.
SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the last byte stays zero from the
    // initialiser, so the text is terminated even when it is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_MouseWheelEvent Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_MouseWheelEvent w{};
    // Clamped before the cast, because converting a float beyond the Sint32 range is undefined.
    // For 1e30 the whole-step field holds 1000000 while preciseY keeps the full value; for 0.5 it
    // holds 0.
    w.y = static_cast<Sint32>(std::clamp(y, -1e6f, 1e6f));
    w.preciseY = y;
    w.direction = direction;
    return w;
}

} // namespace

TEST(CharactersOf, KeysAndTextGiveDesktopCharacterCodes) {
    // Ctrl turns Return from a carriage return into a line feed, and Alt suppresses it even with
    // Ctrl held. A plain letter key gives nothing, since SDL reports its character in a separate
    // text event and counting both would type it twice. The truncated pair E2 82 gives one
    // replacement character, not one per byte.
    const struct {
        const char* name;
        SDL_Event event;
        std::u32string expected;
    } cases[] = {
        {"Return", KeyDown(SDLK_RETURN), U"\r"},
        {"keypad Enter", KeyDown(SDLK_KP_ENTER), U"\r"},
        {"Return held (repeat)", KeyDown(SDLK_RETURN, KMOD_NONE, 1), U"\r"},
        {"Shift+Return is still Enter", KeyDown(SDLK_RETURN, KMOD_LSHIFT), U"\r"},
        {"Ctrl+Return is a line feed", KeyDown(SDLK_RETURN, KMOD_LCTRL), U"\n"},
        {"Ctrl+keypad Enter is a line feed", KeyDown(SDLK_KP_ENTER, KMOD_RCTRL), U"\n"},
        {"Ctrl+Shift+Return is a line feed", KeyDown(SDLK_RETURN, KMOD_LCTRL | KMOD_LSHIFT), U"\n"},
        {"Alt+Return gives nothing", KeyDown(SDLK_RETURN, KMOD_LALT), U""},
        {"Alt+keypad Enter gives nothing", KeyDown(SDLK_KP_ENTER, KMOD_RALT), U""},
        {"Ctrl+Alt+Return gives nothing", KeyDown(SDLK_RETURN, KMOD_LCTRL | KMOD_LALT), U""},
        {"Escape", KeyDown(SDLK_ESCAPE), U"\x1B"},
        {"Ctrl+M acts as Enter", KeyDown(SDLK_m, KMOD_LCTRL), U"\r"},
        {"Ctrl+[ acts as Escape", KeyDown(SDLK_LEFTBRACKET, KMOD_RCTRL), U"\x1B"},
        {"Ctrl+Alt+M is no control code", KeyDown(SDLK_m, KMOD_LCTRL | KMOD_LALT), U""},
        {"plain letter key: its text comes separately", KeyDown(SDLK_a), U""},
        {"arrow key", KeyDown(SDLK_LEFT), U""},
        {"text", Text("a"), U"a"},
        {"two-byte UTF-8", Text("\xC3\xA9"), U"\u00E9"},
        {"several characters in order", Text("x\xE2\x82\xACy"), U"x\u20ACy"},
        {"malformed UTF-8 is replaced", Text("\xFFz"), U"\uFFFDz"},
        {"truncated sequence is replaced", Text("\xE2\x82"), U"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharactersOf(c.event), c.expected) << c.name;
}

TEST(WheelDeltaOf, OneNotchIs120PositiveAwayFromTheUser) {
    EXPECT_EQ(WheelDeltaOf(Wheel(1)), 120);
    EXPECT_EQ(WheelDeltaOf(Wheel(-2)), -240);
    // The whole-step field is 0 here, so 60 can only come from preciseY: 0.5 * 120.
    EXPECT_EQ(WheelDeltaOf(Wheel(0.5f)), 60);
    EXPECT_EQ(WheelDeltaOf(Wheel(1, SDL_MOUSEWHEEL_FLIPPED)), -120);
    // 1e30 * 120 does not fit an int, so the result stops at 1000000000. Using the clamped whole
    // steps would give 1000000 * 120 = 120000000 instead.
    EXPECT_EQ(WheelDeltaOf(Wheel(1e30f)), 1000000000);
}

TEST(ShiftStateOf, CarriesButtonsAndModifiers) {
    EXPECT_EQ(ShiftStateOf(SDL_BUTTON_LMASK, KMOD_NONE), ssLeft);
    EXPECT_EQ(ShiftStateOf(SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, KMOD_LSHIFT),
              ssRight | ssMiddle | ssShift);
    // In C++ the | of two SDL_Keymod values is an int, hence the cast. Left and right modifier
    // keys count alike.
    EXPECT_EQ(ShiftStateOf(0, static_cast<SDL_Keymod>(KMOD_RCTRL | KMOD_LALT)), ssCtrl | ssAlt);
}

TEST(KeyDownCodeOf, GivesEachKeyOncePerPress) {
    // A held F11 gives no code, whereas CharactersOf still returns a character for a held Return.
    // Return has a code here as well, so one press gives both.
    const struct {
        const char* name;
        SDL_Event event;
        std::optional<TKeyCode> expected;
    } cases[] = {
        {"F11", KeyDown(SDLK_F11), KeyF11},
        {"Shift+F11", KeyDown(SDLK_F11, KMOD_LSHIFT), KeyF11},
        {"an arrow", KeyDown(SDLK_LEFT), SDLK_LEFT},
        {"Return, which also types a character", KeyDown(SDLK_RETURN), SDLK_RETURN},
        {"F11 held (repeat)", KeyDown(SDLK_F11, KMOD_NONE, 1), std::nullopt},
        {"text", Text("a"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyDownCodeOf(c.event), c.expected) << c.name;
}

TEST(KeyRepeatCodeOf, GivesAKeyHeldDownForEachRepeatButNotItsFirstPress) {
    // The mirror image of KeyDownCodeOf: the repeat flag must be set for a code to come back, so a
    // key event yields a code from one of the two functions and not from both.
    const struct {
        const char* name;
        SDL_Event event;
        std::optional<TKeyCode> expected;
    } cases[] = {
        {"Left held (repeat)", KeyDown(SDLK_LEFT, KMOD_NONE, 1), KeyLeft},
        {"O held with Shift", KeyDown(SDLK_o, KMOD_LSHIFT, 1), KeyO},
        {"Left's first press", KeyDown(SDLK_LEFT), std::nullopt},
        {"text", Text("o"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyRepeatCodeOf(c.event), c.expected) << c.name;
}

TEST(MouseButtonOf, NamesLeftRightAndMiddle) {
    EXPECT_EQ(MouseButtonOf(SDL_BUTTON_LEFT), TMouseButton::mbLeft);
    EXPECT_EQ(MouseButtonOf(SDL_BUTTON_RIGHT), TMouseButton::mbRight);
    EXPECT_EQ(MouseButtonOf(SDL_BUTTON_MIDDLE), TMouseButton::mbMiddle);
    // The side buttons have no counterpart, so callers must handle an empty result.
    EXPECT_EQ(MouseButtonOf(SDL_BUTTON_X1), std::nullopt);
    EXPECT_EQ(MouseButtonOf(SDL_BUTTON_X2), std::nullopt);
}
