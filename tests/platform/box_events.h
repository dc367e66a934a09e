// Events as SDL's queue carries them, pushed for a window: keys pressed and released, clicks,
// a window's close button, and a watch that notes each window being shown and hidden.
#pragma once

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

inline void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline SDL_Event KeyEvent(Uint32 type, std::uint32_t window, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

// A key pressed and let go.
inline void PushKey(std::uint32_t window, SDL_Keycode sym) {
    Push(KeyEvent(SDL_KEYDOWN, window, sym));
    Push(KeyEvent(SDL_KEYUP, window, sym));
}

inline SDL_Event MouseEvent(Uint32 type, std::uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The left button pressed at one point and released at another.
inline void PushClick(std::uint32_t window, SDL_Point down, SDL_Point up) {
    Push(MouseEvent(SDL_MOUSEBUTTONDOWN, window, down.x, down.y));
    Push(MouseEvent(SDL_MOUSEMOTION, window, up.x, up.y));
    Push(MouseEvent(SDL_MOUSEBUTTONUP, window, up.x, up.y));
}

inline SDL_Event WindowEvent(std::uint32_t window, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

inline SDL_Event QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Notes windows being shown and hidden (a destroyed window is hidden first) as SDL reports
// them, and calls OnShown for each window shown.
class ShownWindows {
public:
    ShownWindows() { SDL_AddEventWatch(&ShownWindows::Watch, this); }
    ~ShownWindows() { SDL_DelEventWatch(&ShownWindows::Watch, this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    int Shown = 0;
    int Open = 0;
    int MostOpen = 0;
    std::function<void(std::uint32_t window)> OnShown;

private:
    static int Watch(void* self, SDL_Event* e) {
        auto& w = *static_cast<ShownWindows*>(self);
        if (e->type != SDL_WINDOWEVENT)
            return 0;
        if (e->window.event == SDL_WINDOWEVENT_SHOWN) {
            ++w.Shown;
            w.MostOpen = std::max(w.MostOpen, ++w.Open);
            if (w.OnShown)
                w.OnShown(e->window.windowID);
        } else if (e->window.event == SDL_WINDOWEVENT_HIDDEN) {
            --w.Open;
        }
        return 0;
    }
};
