// The bitmap font: one glBitmap display list per Windows-1252 code 0..255, rasterised once at
// start with fontconfig and FreeType, and text drawn through those lists. The glyph masks the
// lists are compiled from stay at hand for text drawn from a texture (text_texture.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the font's text measures, in pixels: what laying text out in the window needs.
struct TFontMetrics {
    std::int32_t Ascent = 10;                 // baseline up to the cell's top
    std::int32_t Descent = 2;                 // baseline down to the cell's bottom
    std::array<std::int32_t, 256> Advances{}; // per Windows-1252 code, as the lists move the pen

    // The pen movement over text (Windows-1252 bytes).
    std::int32_t TextWidth(std::string_view text) const {
        std::int32_t width = 0;
        for (const char c : text)
            width += Advances[static_cast<unsigned char>(c)];
        return width;
    }
};

// One glyph as glBitmap takes it: rows bottom first, one bit per pixel, MSB leftmost, rows
// padded to whole bytes; origin (from the bitmap's lower-left corner to the pen position) and
// advance in whole pixels.
struct TGlyphMask {
    int Width = 0;
    int Height = 0;
    float OriginX = 0;
    float OriginY = 0;
    float Advance = 0;
    std::vector<std::uint8_t> Bits;
};

// The 256 glyph masks, code c at index c, of the face that best matches faceName (the default
// sans face where none does) at a 12-pixel cell height; codes the face cannot show are blank and
// advance like a space. Empty when no face can be loaded. Needs no GL context.
std::vector<TGlyphMask> RasteriseFont(const std::string& faceName);

// Compiles one glBitmap list per mask, code c into the first list's name + c; returns the first
// list's name (FontBase), with 256 lists reserved even when masks is empty (text then draws
// nothing). Needs a current GL context.
std::uint32_t CompileFont(std::span<const TGlyphMask> masks);

// CompileFont(RasteriseFont(faceName)).
std::uint32_t BuildFont(const std::string& faceName);

// The metrics of the lists BuildFont(faceName) makes (no GL needed); every advance 0 when no
// face can be loaded, as no text is drawn then.
TFontMetrics MeasureFont(const std::string& faceName);

// Draws text (bytes as Windows-1252 codes) from raster position (x, y); the list base in
// effect before the call is kept.
void PrintText(std::uint32_t fontBase, std::int32_t x, std::int32_t y, std::string_view text);
