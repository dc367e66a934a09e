// Text from a texture: each line's raster position read back from GL, the glyphs placed from it
// by glBitmap's own rule, the masks copied into one alpha texture, and a quad drawn over exactly
// those pixels under a pixel-for-pixel projection, each pixel taken from one texel.
#include "render/text_texture.h"

#include <GL/gl.h>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// glBitmap puts a bitmap's lower-left corner at the raster position minus its origin, rounded
// down after this nudge (so a position a rounding error below a whole pixel counts as on it).
constexpr float kBitmapNudge = 0.0001f;

std::int32_t BitmapCorner(float rasterPosition, float origin) {
    return static_cast<std::int32_t>(std::floor(rasterPosition + kBitmapNudge - origin));
}

// The smallest power of two at least n (textures of OpenGL 1.1 have such sizes).
std::int32_t PowerOfTwoAtLeast(std::int32_t n) {
    std::int32_t size = 1;
    while (size < n)
        size *= 2;
    return size;
}

// Calls visit(mask, left, bottom) for every glyph of the line in window pixels, moving on by
// each glyph's advance as the raster position does.
template <class Visit>
void ForEachGlyph(std::span<const TGlyphMask> masks, float x, float y, const std::string& text,
                  Visit visit) {
    for (const char c : text) {
        const TGlyphMask& mask = masks[static_cast<unsigned char>(c)];
        visit(mask, BitmapCorner(x, mask.OriginX), BitmapCorner(y, mask.OriginY));
        x += mask.Advance;
    }
}

} // namespace

void TTextTexture::Draw(std::span<const TTextLine> lines) {
    if (masks_->size() < 256)
        return;
    // Where each line starts, as glBitmap would see it: a position outside the view draws nothing.
    std::vector<TPlacedLine> placed;
    placed.reserve(lines.size());
    for (const TTextLine& line : lines) {
        glRasterPos2i(line.X, line.Y);
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (!valid || line.Text.empty())
            continue;
        GLfloat position[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        placed.push_back({position[0], position[1], line.Text});
    }
    if (placed != placed_ || builds_ == 0) {
        placed_ = std::move(placed);
        Build();
    }
    if (width_ == 0 || height_ == 0)
        return;

    // The quad fills a viewport of its own, one unit a pixel in window coordinates: bitmaps are
    // not clipped to the viewport (only to the window), and neither is the quad then.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(left_, bottom_, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left_, left_ + width_, bottom_, bottom_ + height_, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f); // a set bit of a mask, nothing else
    const float s = static_cast<float>(width_) / static_cast<float>(textureWidth_);
    const float t = static_cast<float>(height_) / static_cast<float>(textureHeight_);
    const auto x0 = static_cast<float>(left_), y0 = static_cast<float>(bottom_);
    const auto x1 = static_cast<float>(left_ + width_), y1 = static_cast<float>(bottom_ + height_);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(s, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(s, t);
    glVertex2f(x1, y1);
    glTexCoord2f(0, t);
    glVertex2f(x0, y1);
    glEnd();
    glAlphaFunc(GL_ALWAYS, 0);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void TTextTexture::Build() {
    ++builds_;
    // The pixels the glyphs cover.
    std::int32_t left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
    for (const TPlacedLine& line : placed_)
        ForEachGlyph(*masks_, line.X, line.Y, line.Text,
                     [&](const TGlyphMask& mask, std::int32_t x, std::int32_t y) {
                         if (mask.Width == 0 || mask.Height == 0)
                             return;
                         left = std::min(left, x);
                         bottom = std::min(bottom, y);
                         right = std::max(right, x + mask.Width);
                         top = std::max(top, y + mask.Height);
                     });
    if (right <= left || top <= bottom) {
        width_ = height_ = 0;
        return;
    }
    left_ = left;
    bottom_ = bottom;
    width_ = right - left;
    height_ = top - bottom;

    const std::int32_t textureWidth = PowerOfTwoAtLeast(width_);
    const std::int32_t textureHeight = PowerOfTwoAtLeast(height_);
    // Alpha 255 where a mask bit is set, rows bottom first as the masks and GL have them.
    std::vector<GLubyte> alpha(static_cast<std::size_t>(textureWidth) * textureHeight, 0);
    for (const TPlacedLine& line : placed_)
        ForEachGlyph(
            *masks_, line.X, line.Y, line.Text,
            [&](const TGlyphMask& mask, std::int32_t x, std::int32_t y) {
                const int rowBytes = (mask.Width + 7) / 8;
                for (int row = 0; row < mask.Height; ++row)
                    for (int column = 0; column < mask.Width; ++column) {
                        const std::uint8_t byte =
                            mask.Bits[static_cast<std::size_t>(row) * rowBytes + column / 8];
                        if (byte & (0x80 >> (column % 8)))
                            alpha[static_cast<std::size_t>(y - bottom + row) * textureWidth +
                                  (x - left + column)] = 255;
                    }
            });

    if (texture_ == 0)
        glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (textureWidth == textureWidth_ && textureHeight == textureHeight_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, textureWidth, textureHeight, GL_ALPHA,
                        GL_UNSIGNED_BYTE, alpha.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, textureWidth, textureHeight, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        textureWidth_ = textureWidth;
        textureHeight_ = textureHeight;
    }
    glPopClientAttrib();
}
