// The added blocks and bars: a pixel-exact orthographic projection of the viewport, translucent
// dark rectangles behind the text, white glyphs through the bitmap font.
#include "overlay_added.h"

#include "render/bitmap_font.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>

namespace {

// Dark enough behind white text on the brightest sky, light enough to keep the scene in view.
constexpr float kBackdrop[4] = {0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kBarFilled[4] = {1.0f, 1.0f, 1.0f, 0.45f};
constexpr float kBarMarker[4] = {1.0f, 0.85f, 0.2f, 1.0f};
constexpr std::int32_t kMarkerWidth = 3;

// Corners lie on pixel edges, so Right and Bottom are exclusive: 10 to 14 covers columns 10 to 13.
void FillRect(const TPixelRect& r, const float* colour) {
    glColor4fv(colour);
    glBegin(GL_QUADS);
    glVertex2i(r.Left, r.Top);
    glVertex2i(r.Right, r.Top);
    glVertex2i(r.Right, r.Bottom);
    glVertex2i(r.Left, r.Bottom);
    glEnd();
}

// Three layers painted in order: backdrop, filled part, marker on top.
void DrawBar(const TOverlayBar& bar) {
    FillRect(bar.Box, kBackdrop);
    const std::int32_t width = bar.Box.Right - bar.Box.Left;
    TPixelRect filled = bar.Box;
    // Fractions of the width are rounded to the nearest pixel by adding 0.5 before the cast: 0.333
    // of 200 is 66.6 and becomes 67.
    filled.Left = bar.Box.Left + static_cast<std::int32_t>(bar.FilledFrom * width + 0.5);
    filled.Right = bar.Box.Left + static_cast<std::int32_t>(bar.FilledTo * width + 0.5);
    FillRect(filled, kBarFilled);
    const std::int32_t at = bar.Box.Left + static_cast<std::int32_t>(bar.Marker * width + 0.5);
    TPixelRect marker = bar.Box;
    // With at = 50 the marker covers 48 to 50. At the left end it is pushed inside at full width;
    // at the right end it is cut to two pixels.
    marker.Left = std::max(bar.Box.Left, at - kMarkerWidth / 2 - 1);
    marker.Right = std::min(bar.Box.Right, marker.Left + kMarkerWidth);
    FillRect(marker, kBarMarker);
}

} // namespace

// Only the projection is replaced and restored; the modelview must already be the identity, as
// RenderOverlay leaves it.
void DrawOverlayAdded(std::uint32_t fontBase, const TOverlayAdded& added) {
    if (added.Blocks.empty() && added.Bars.empty())
        return;
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const TOverlayBar& bar : added.Bars)
        DrawBar(bar);
    for (const TOverlayBlock& block : added.Blocks)
        FillRect(block.Box, kBackdrop);
    // Bars and backdrops need blending; the glyphs are drawn opaque over them.
    glDisable(GL_BLEND);

    for (const TOverlayBlock& block : added.Blocks) {
        std::int32_t baseline = block.FirstBaseline;
        for (const auto& line : block.Lines) {
            for (const TOverlayRun& run : line) {
                // The casts keep the low eight bits, so 0x3366CC gives 0x33, 0x66, 0xCC. The
                // colour comes before PrintText because GL latches it when the raster position is
                // set.
                glColor3ub(static_cast<GLubyte>(run.Colour >> 16),
                           static_cast<GLubyte>(run.Colour >> 8), static_cast<GLubyte>(run.Colour));
                PrintText(fontBase, run.X, baseline, run.Text);
            }
            // Runs of one line share a baseline; a line without runs still takes its height.
            baseline += block.LineHeight;
        }
    }

    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
