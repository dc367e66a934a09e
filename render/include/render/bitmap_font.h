// The bitmap font: one glBitmap display list per Windows-1252 code 0..255, rasterised once at
// start with fontconfig and FreeType, and text drawn through those lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builds the 256 lists from the face that best matches faceName (the default sans face where
// none does) at a 12-pixel cell height; returns the first list's name (FontBase). Needs a
// current GL context.
std::uint32_t BuildFont(const std::string& faceName);

// Draws text (bytes as Windows-1252 codes) from raster position (x, y); the list base in
// effect before the call is kept.
void PrintText(std::uint32_t fontBase, std::int32_t x, std::int32_t y, std::string_view text);
