// A top-level window as a desktop toolkit's form offers it: caption, outer position, client
// size, sizeable border, full screen, and the character, key-down, mouse-button, mouse-move,
// mouse-wheel and focus-loss events bound to handlers. Closing it is what ends the application's
// message loop (TApplication::Run).
#pragma once

#include "platform/cursor.h"
#include "platform/input_events.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <string>

struct TFormDesign {
    std::string Caption;
    std::int32_t Left = 0; // outer position, frame included
    std::int32_t Top = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    bool Sizeable = true;
};

class TForm {
public:
    using TKeyPressEvent = std::function<void(char32_t& key)>;
    // A key pressed: once per press, without repeats, before any character it types reaches
    // OnKeyPress. Keys that type nothing (F11) come only this way.
    using TKeyDownEvent = std::function<void(TKeyCode key, TShiftState shift)>;
    // The same for each repeat the system makes of a key held down (OnKeyRepeat), after the
    // first press.
    // x, y: where the pointer was, in client coordinates (outside the client area when a button
    // is let go there). shift: the buttons and modifiers held after the change.
    using TMouseButtonEvent =
        std::function<void(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y)>;
    using TMouseMoveEvent = std::function<void(TShiftState shift, std::int32_t x, std::int32_t y)>;
    // mousePos: where the pointer was when the wheel turned, in screen pixels.
    using TMouseWheelEvent = std::function<void(TShiftState shift, std::int32_t wheelDelta,
                                                TPoint mousePos, bool& handled)>;
    // The window lost the keyboard focus (another window took it, or it was minimised).
    using TNotifyEvent = std::function<void()>;
    // A file dropped on the window from a file manager: its path.
    using TDropFileEvent = std::function<void(const std::string& path)>;

    // Creates the window, hidden, GL-capable, starting SDL video on first use (it stays up for
    // the run). Raises EOSError naming SDL's reason on failure.
    explicit TForm(const TFormDesign& design);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    SDL_Window* Handle() const { return window_; }
    std::uint32_t WindowID() const;
    std::string Caption() const;

    // Outer position in screen pixels (frame included) and client size in pixels.
    std::int32_t Left() const;
    std::int32_t Top() const;
    std::int32_t ClientWidth() const;
    std::int32_t ClientHeight() const;
    // A point of the client area (origin at its top-left corner) in screen pixels.
    TPoint ClientToScreen(TPoint client) const;

    // Shows the window with its frame's top-left corner at the designed position.
    void Show();
    // Full screen: borderless over the whole display the window is on, and back to the window
    // as it was (outer position and client size) before. Raises EOSError naming SDL's reason when
    // the change is refused. The client size follows once the system has made the change.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const;
    // Whether the window can be seen: shown, and neither minimised nor hidden by the desktop.
    bool Visible() const;

    // Asks the window to close; the message loop ends once the current handler returns.
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }

    TKeyPressEvent OnKeyPress;
    TKeyDownEvent OnKeyDown;
    TKeyDownEvent OnKeyRepeat;
    TMouseButtonEvent OnMouseDown;
    TMouseButtonEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnDeactivate;
    TDropFileEvent OnDropFile;

private:
    SDL_Window* window_ = nullptr;
    std::int32_t designLeft_;
    std::int32_t designTop_;
    // The window's outer position and client size before it went full screen.
    std::int32_t windowedLeft_ = 0;
    std::int32_t windowedTop_ = 0;
    std::int32_t windowedWidth_ = 0;
    std::int32_t windowedHeight_ = 0;
    bool coveringByHand_ = false; // full screen without a window manager to do it
    bool closed_ = false;
};
