// Lines of bitmap-font text drawn from one texture that is made again only when a line's text
// or its place on the screen changes. The texture holds the glyph masks laid out pixel for pixel
// where glBitmap puts them (from the same masks the font's display lists are compiled from), and
// one alpha-tested quad draws them: the very pixels PrintText gives, without rasterising each
// glyph again every frame.
#pragma once

#include "platform/texture_name.h"
#include "render/bitmap_font.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A line as PrintText takes it: raster position (X, Y) under the current matrices, then the
// bytes (Windows-1252 codes).
struct TTextLine {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::string Text;
};

class TTextTexture {
public:
    // Draws with masks (RasteriseFont's, code c at index c) as they are at each call; they must
    // outlive it. No masks: the lines draw nothing, as the display lists of a font without a
    // face do.
    explicit TTextTexture(const std::vector<TGlyphMask>& masks) : masks_(&masks) {}

    // Draws lines as PrintText would, one after another, in the current colour. Expects
    // texturing, blending and lighting off; leaves them so, with alpha testing off, the matrix
    // mode GL_MODELVIEW and both matrices and the viewport as they were. The texture (made with the
    // first call) goes with the GL context.
    void Draw(std::span<const TTextLine> lines);

    // How often the texture has been made: once per change of the lines or their places.
    std::size_t Builds() const { return builds_; }

private:
    // Where a line's first glyph goes in window coordinates, as the raster position has it.
    struct TPlacedLine {
        float X = 0;
        float Y = 0;
        std::string Text;
        bool operator==(const TPlacedLine&) const = default;
    };
    void Build();

    const std::vector<TGlyphMask>* masks_;
    std::vector<TPlacedLine> placed_; // what the texture holds
    TTextureName texture_ = 0;
    std::int32_t left_ = 0, bottom_ = 0, width_ = 0, height_ = 0; // the quad, window pixels
    std::int32_t textureWidth_ = 0, textureHeight_ = 0;
    std::size_t builds_ = 0;
};
