// The bitmap font: one glBitmap display list per Windows-1252 code 0..255, rasterised once at
// start with fontconfig and FreeType, and text drawn through those lists. The glyph masks the
// lists are compiled from stay at hand for text drawn from a texture (text_texture.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Draws text (bytes as Windows-1252 codes) from raster position (x, y); the list base in
// effect before the call is kept.
void PrintText(std::uint32_t fontBase, std::int32_t x, std::int32_t y, std::string_view text);
