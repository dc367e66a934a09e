#include "platform/form.h"

#include "platform/checked_math.h"
#include "platform/os_error.h"
#include "window_manager.h"

#include <string>

namespace {

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame around the client area; zero where there is none (no window manager) or the
// system cannot tell.
Borders BordersOf(SDL_Window* window) {
    Borders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0)
        return {};
    return b;
}

// Starts SDL's video subsystem once and keeps it for the whole run: closing the display
// between windows would unload the GL driver, whose memory would then look leaked.
void StartVideo() {
    static const bool started = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            RaiseLastSDLError("Cannot start the video subsystem");
        // With no display SDL falls back to drivers that show nothing; a window nobody can
        // see is only wanted when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw EOSError("Cannot start the video subsystem: no display (neither X11 nor "
                           "Wayland could be reached)");
        }
        return true;
    }();
    (void)started;
}

} // namespace

TForm::TForm(const TFormDesign& design) : designLeft_(design.Left), designTop_(design.Top) {
    StartVideo();
    // X11 fixes a window's pixel format when the window is made, so every form is made with
    // the format a GL context for it asks for: double-buffered RGB, 8 bits a channel, 24 depth.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (design.Sizeable)
        flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(design.Caption.c_str(), design.Left, design.Top, design.ClientWidth,
                               design.ClientHeight, flags);
    if (!window_)
        RaiseLastSDLError("Cannot create the window \"" + design.Caption + "\"");
}

TForm::~TForm() {
    SDL_DestroyWindow(window_);
}

std::uint32_t TForm::WindowID() const {
    return SDL_GetWindowID(window_);
}

std::string TForm::Caption() const {
    return SDL_GetWindowTitle(window_);
}

std::int32_t TForm::Left() const {
    int x = 0;
    SDL_GetWindowPosition(window_, &x, nullptr);
    return x - BordersOf(window_).left;
}

std::int32_t TForm::Top() const {
    int y = 0;
    SDL_GetWindowPosition(window_, nullptr, &y);
    return y - BordersOf(window_).top;
}

std::int32_t TForm::ClientWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

std::int32_t TForm::ClientHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

TPoint TForm::ClientToScreen(TPoint client) const {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y); // the client area's corner
    return {CheckedAdd(x, client.X), CheckedAdd(y, client.Y)};
}

void TForm::Show() {
    SDL_ShowWindow(window_);
    // SDL places the client area; the frame is known only once the window is mapped.
    const Borders b = BordersOf(window_);
    if (b.left != 0 || b.top != 0)
        SDL_SetWindowPosition(window_, designLeft_ + b.left, designTop_ + b.top);
}

bool TForm::Visible() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_SHOWN) != 0 &&
           (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool TForm::FullScreen() const {
    return coveringByHand_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void TForm::SetFullScreen(bool fullScreen) {
    if (fullScreen == FullScreen())
        return;
    if (fullScreen) {
        windowedLeft_ = Left();
        windowedTop_ = Top();
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        if (WindowManagerDoesFullScreen(window_)) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                RaiseLastSDLError("Cannot show the window full screen");
            return;
        }
        // Nobody to ask: the window covers its display by itself.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0)
            RaiseLastSDLError("Cannot show the window full screen");
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        coveringByHand_ = true;
        return;
    }
    if (coveringByHand_) {
        coveringByHand_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
        RaiseLastSDLError("Cannot leave full screen");
    }
    // The window manager may put the window back by itself, or not at all: say where it was.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    const Borders b = BordersOf(window_);
    SDL_SetWindowPosition(window_, windowedLeft_ + b.left, windowedTop_ + b.top);
}
