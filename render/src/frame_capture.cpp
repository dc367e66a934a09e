/*
 * Copies the drawn frame out of GL as packed 8-bit RGB, top row first, and puts the caller's
 * pixel-store settings back.
 */
#include "render/frame_capture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstddef>

std::vector<std::uint8_t> ReadBackBuffer(std::int32_t width, std::int32_t height) {
    // A size without pixels gives an empty vector and touches no GL state.
    if (width <= 0 || height <= 0)
        return {};
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // GL's default alignment of 4 would pad rows: at width 5 a row has 15 bytes but would take 16,
    // and the read would run past the vector's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // The buffer the frame was drawn into: a window's back buffer, or whatever else the context
    // draws into.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    // GL counts rows from the bottom.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom;
         ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return pixels;
}
