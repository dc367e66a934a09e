// The window of a message box: the caption as its title, the text wrapped to a readable width,
// and an OK button, drawn in software onto the window's own surface. It has no GL context, so
// the main window's context stays current and untouched while the box is open. It knows what
// its own input means: the OK button clicked, Return, keypad Enter, Space or Escape pressed
// and released, or its close button close it. It closes on the release, so no key is left
// held down for the windows behind it.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFontFace;

class TMessageBoxWindow {
public:
    // Lays the box out with face, centres it over owner (over the screen where there is no
    // owner), makes it modal to owner and shows it. Raises EOSError naming SDL's reason when
    // the window cannot be made.
    TMessageBoxWindow(const TFontFace& face, const std::string& caption, const std::string& text,
                      SDL_Window* owner);
    ~TMessageBoxWindow();
    TMessageBoxWindow(const TMessageBoxWindow&) = delete;
    TMessageBoxWindow& operator=(const TMessageBoxWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    std::uint32_t WindowID() const;
    // The OK button, in the window's pixels.
    SDL_Rect ButtonRect() const { return button_; }

    bool Closed() const { return closed_; }
    void Close() { closed_ = true; }

    // Acts on an event addressed to this window.
    void HandleEvent(const SDL_Event& event);
    // Puts the drawn box on the screen again, as after it was uncovered.
    void Present();

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    void Paint();
    void SetButtonDown(bool down);

    const TFontFace& face_;
    std::vector<std::u32string> lines_;
    SDL_Point textOrigin_{};
    SDL_Rect button_{};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> canvas_;
    SDL_Window* window_ = nullptr;
    bool armedByMouse_ = false;                      // the left button went down on OK
    SDL_Scancode armedByKey_ = SDL_SCANCODE_UNKNOWN; // a closing key went down
    bool buttonDown_ = false;                        // drawn pressed
    bool closed_ = false;
};
