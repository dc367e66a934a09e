// The overlay's added texts laid out in the window's pixels, from its edges and from each other,
// whatever the window's size: the statistics (F2) at the top right, or below the overlay's own
// lines where they would meet them; the controls (F1) in two columns below the own lines; at the
// bottom left, clear of the logo strip, the history's timeline, the mark of a recording or a
// playback, the paused line and the notice, and above them the debug view's legend. No two of them overlap, none overlaps the own lines or
// the logo, and a block that does not fit is cut at a whole line (a row of the controls at a
// whole row). Lines too wide for the room are wrapped at spaces; a notice keeps its text first
// and its file's path on a line of its own, shortened in its middle.
#pragma once

#include "app/notice.h"
#include "render/bitmap_font.h"
#include "render/overlay.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Pixels: from the window's edges, between blocks, from a block's edge to its text, between
// the controls' two columns; the timeline's thickness.
inline constexpr std::int32_t OverlayMargin = 6;
inline constexpr std::int32_t OverlayGap = 6;
inline constexpr std::int32_t OverlayPadding = 3;
inline constexpr std::int32_t OverlayColumnGap = 12;
inline constexpr std::int32_t OverlayTimelineHeight = 5;
// From one baseline to the next in our blocks: the font's cell and two pixels.
inline constexpr std::int32_t OverlayLineGap = 2;

struct TControlRow {
    std::string Input, Action;
};

// What to lay out (texts in Windows-1252); an empty part is not shown.
struct TOverlayContent {
    std::vector<TControlRow> Help;       // F1
    std::vector<std::string> Statistics; // F2
    std::vector<TOverlayRun> Legend;     // F3: one line of coloured runs, X from its start
    std::string Mark;                    // while recording or playing back
    std::string Paused;                  // while paused
    TNotice Notice;
    std::optional<TOverlayBar> Timeline; // while paused: Filled and Marker; Box is laid out here
};

struct TOverlayLayout {
    TOverlayAdded Added;
    TPixelRect OwnLines; // where the overlay's own six lines stand in these pixels
    TPixelRect Logo;     // and the logo strip
};

// ownLines: the six lines as the overlay draws them now.
TOverlayLayout LayOutOverlay(const TOverlayContent& content, std::int32_t width,
                             std::int32_t height, const TFontMetrics& font,
                             std::span<const std::string> ownLines);

// The layout as one line for the trace file: "layout <w>x<h> own=l,t,r,b logo=l,t,r,b
// blocks=l,t,r,b;... bars=l,t,r,b;..." (each rectangle's right and bottom just outside it).
std::string DescribeLayout(const TOverlayLayout& layout, std::int32_t width, std::int32_t height);

// The lines a notice takes within maxWidth pixels: its sentence when it fits one line; else its
// text wrapped with a colon after it, then the path shortened in its middle ("...") to one line.
std::vector<std::string> NoticeLines(const TNotice& notice, std::int32_t maxWidth,
                                     const TFontMetrics& font);

// text itself when it fits maxWidth, else its start and its end with "..." between them, about
// half the room each.
std::string ShortenInMiddle(const std::string& text, std::int32_t maxWidth,
                            const TFontMetrics& font);

// Windows-1252 text wrapped at spaces to maxWidth pixels (a word wider than that broken).
std::vector<std::string> WrapOverlayText(const std::string& text, std::int32_t maxWidth,
                                         const TFontMetrics& font);
