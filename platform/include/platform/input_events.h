// Turns SDL's keyboard and mouse events into the desktop conventions the program's handlers
// are written for: character codes (13 Enter, 27 Escape, printable characters as themselves),
// key codes of the keys pressed, mouse buttons, a shift state with the mouse
// buttons in it, and wheel deltas of 120 per notch.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <optional>
#include <string>

// Button and modifier flags of a mouse event.
using TShiftState = std::uint32_t;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;

// The button of a mouse-down or mouse-up event.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Key codes of the key-down and key-repeat events: SDL's key codes. A letter's code is the
// key that types that letter in the keyboard layout, whatever Shift or Caps Lock do to it.
using TKeyCode = std::int32_t;
inline constexpr TKeyCode KeyF1 = SDLK_F1;
inline constexpr TKeyCode KeyF2 = SDLK_F2;
inline constexpr TKeyCode KeyF3 = SDLK_F3;
inline constexpr TKeyCode KeyF5 = SDLK_F5;
inline constexpr TKeyCode KeyF9 = SDLK_F9;
inline constexpr TKeyCode KeyF11 = SDLK_F11;
inline constexpr TKeyCode KeyF12 = SDLK_F12;
inline constexpr TKeyCode KeyLeft = SDLK_LEFT;
inline constexpr TKeyCode KeyRight = SDLK_RIGHT;
inline constexpr TKeyCode KeyMinus = SDLK_MINUS;
inline constexpr TKeyCode KeyEquals = SDLK_EQUALS;
inline constexpr TKeyCode KeyPadMinus = SDLK_KP_MINUS;
inline constexpr TKeyCode KeyPadPlus = SDLK_KP_PLUS;
inline constexpr TKeyCode KeyO = SDLK_o;
inline constexpr TKeyCode KeyP = SDLK_p;
inline constexpr TKeyCode KeyR = SDLK_r;
inline constexpr TKeyCode KeyT = SDLK_t;
inline constexpr TKeyCode KeyC = SDLK_c;
inline constexpr TKeyCode KeyHome = SDLK_HOME;
inline constexpr TKeyCode KeyEnd = SDLK_END;
inline constexpr TKeyCode Key1 = SDLK_1; // SDLK_1 .. SDLK_5 are consecutive
inline constexpr TKeyCode Key5 = SDLK_5;

// One unit of a wheel turn, as the desktop counts it.
inline constexpr int WheelDeltaPerNotch = 120;

// The characters an event yields, in order: empty for events that yield none. A key press
// yields 13 for Return and keypad Enter (repeats included, Shift or not), 10 for them with
// Ctrl and nothing with Alt, 27 for Escape, and the control codes of Ctrl+letter (Ctrl+M is
// 13) and Ctrl+[ (27); text input yields its characters.
std::u32string CharactersOf(const SDL_Event& event);

TShiftState ShiftStateOf(std::uint32_t mouseButtons, SDL_Keymod modifiers);

// The button SDL numbers button; empty for the others (side buttons).
std::optional<TMouseButton> MouseButtonOf(std::uint8_t button);

// The key code of a key's first press, whatever it types (the characters come separately);
// empty for repeats and every other event.
std::optional<TKeyCode> KeyDownCodeOf(const SDL_Event& event);

// The key code of a key held down, for each press the system repeats after the first; empty for
// first presses and every other event.
std::optional<TKeyCode> KeyRepeatCodeOf(const SDL_Event& event);

// Positive away from the user; fractional notches of smooth wheels are kept to the unit.
std::int32_t WheelDeltaOf(const SDL_MouseWheelEvent& wheel);
