// The flat overlay drawn over each frame: the logo strip added onto the bottom-right corner,
// the frame rate, the key help and the number of ragdolls, in a 640 x 480 space stretched over
// the window; and, over those, whatever the program adds (help, statistics, notices, the
// history's timeline), laid out in the window's own pixels, each block on a translucent dark
// backdrop so that it reads on the bright sky as on the floor.
#pragma once

#include "platform/texture_name.h"
#include "render/text_texture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The overlay's own space and where its own lines and the logo strip stand in it.
inline constexpr std::int32_t OverlayUnitsWide = 640, OverlayUnitsHigh = 480;
inline constexpr std::int32_t OverlayOwnLineX = 5;
inline constexpr std::array<std::int32_t, 6> OverlayOwnLineBaselines = {15, 29, 42, 55, 68, 81};
inline constexpr std::int32_t OverlayLogoLeft = 490, OverlayLogoTop = 441;

// The six lines, top first: the frame rate, the four keys, "No. of ragdolls = <count>/<limit>".
std::array<std::string, 6> OverlayOwnLines(float fps, std::size_t ragDollCount,
                                           std::size_t ragDollLimit);

// A rectangle of window pixels, origin top left, y down; Right and Bottom just outside.
struct TPixelRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Overlaps(const TPixelRect& other) const {
        return !Empty() && !other.Empty() && Left < other.Right && other.Left < Right &&
               Top < other.Bottom && other.Top < Bottom;
    }
    bool Contains(const TPixelRect& other) const {
        return Left <= other.Left && Top <= other.Top && other.Right <= Right &&
               other.Bottom <= Bottom;
    }
};

// A piece of text on one line of a block, from its X pixel (the pen's start).
struct TOverlayRun {
    std::int32_t X = 0;
    std::string Text;                // Windows-1252 bytes
    std::uint32_t Colour = 0xFFFFFF; // 0xRRGGBB
};

// A block of lines in pixels: the backdrop fills Box; the first line's baseline is
// FirstBaseline, each next one LineHeight lower.
struct TOverlayBlock {
    TPixelRect Box;
    std::int32_t FirstBaseline = 0;
    std::int32_t LineHeight = 0;
    std::vector<std::vector<TOverlayRun>> Lines;
};

// A thin bar across Box: a track, the part from FilledFrom to FilledTo (0..1 from the left) in a
// lighter shade, and a mark at Marker (0..1).
struct TOverlayBar {
    TPixelRect Box;
    double FilledFrom = 0.0, FilledTo = 1.0;
    double Marker = 1.0;
};

// Everything the program adds to the six lines.
struct TOverlayAdded {
    std::vector<TOverlayBlock> Blocks;
    std::vector<TOverlayBar> Bars;
};

// The count line reads "No. of ragdolls = <ragDollCount>/<ragDollLimit>". The six lines are drawn
// through descriptionText (made from fontBase's glyph masks); the added blocks and bars come
// after them through fontBase's lists, in window pixels of the current viewport. Returns with
// depth test and texturing on, blending off, colour white, the overlay's orthographic projection
// loaded and the modelview matrix the identity.
void RenderOverlay(std::uint32_t fontBase, TTextTexture& descriptionText, float fps,
                   std::size_t ragDollCount, std::size_t ragDollLimit, TTextureName logoTexture,
                   const TOverlayAdded& added = {});
