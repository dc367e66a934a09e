// The flat overlay drawn over each frame: the logo strip added onto the bottom-right corner,
// the frame rate, the key help and the number of ragdolls, in a 640 x 480 space; and whatever
// blocks of text the program adds to those six lines (help, statistics, notices).
#pragma once

#include "platform/texture_name.h"
#include "render/text_texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The overlay's line spacing, in its units (its own lines stand 13 or 14 apart).
inline constexpr std::int32_t OverlayLineHeight = 13;

// Lines of text drawn from (X, Y), the first line's baseline, down, one every OverlayLineHeight.
struct TOverlayText {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::vector<std::string> Lines; // Windows-1252 bytes
};

// The count line reads "No. of ragdolls = <ragDollCount>/<ragDollLimit>". The six lines are drawn
// through descriptionText (made from fontBase's glyph masks), the added blocks after them through
// fontBase's lists, in the same white. Returns with depth test and texturing on, blending
// off, the overlay's orthographic projection loaded and the modelview matrix the identity.
void RenderOverlay(std::uint32_t fontBase, TTextTexture& descriptionText, float fps,
                   std::size_t ragDollCount, std::size_t ragDollLimit, TTextureName logoTexture,
                   std::span<const TOverlayText> added = {});
