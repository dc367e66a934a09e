// Drawing without a window and without a display (no X server, no Wayland): an OpenGL context
// of Mesa's surfaceless EGL platform, with the desktop GL API and its fixed-function pipeline,
// current on the calling thread and drawing into a pbuffer of a chosen size in the window's
// format: 8 bits for each of red, green and blue, no alpha, a 32-bit depth buffer (24 where 32 is
// not offered). Under Mesa the window and this context give the same pixels for the same calls.
#pragma once

#include <cstdint>
#include <memory>

class TOffscreenGL {
public:
    // Creates the context and its pbuffer and makes both current; the thread must have no other
    // context current. A size without pixels or larger than EGL allows raises
    // std::invalid_argument; a system without the surfaceless platform, or a context or pbuffer
    // that cannot be made or made current, raises EOSError naming what failed.
    TOffscreenGL(std::int32_t width, std::int32_t height);
    // Frees the pbuffer and the context, with every texture and display list made in it; the
    // thread is left with no current context when this one was current.
    ~TOffscreenGL();
    TOffscreenGL(const TOffscreenGL&) = delete;
    TOffscreenGL& operator=(const TOffscreenGL&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

private:
    struct TEGLObjects;
    std::int32_t width_;
    std::int32_t height_;
    std::unique_ptr<TEGLObjects> egl_;
};
