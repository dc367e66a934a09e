// The overlay: an orthographic 640 x 480 space over the whole viewport, the logo strip added
// onto the scene, then six lines of text (from a texture made when they change), then the added
// blocks through the bitmap font.
#include "render/overlay.h"

#include "render/bitmap_font.h"
#include "render/number_format.h"

#include <GL/gl.h>
#include <string>

namespace {

struct LogoCorner {
    float s, t;
    float x, y;
};

// Top left, top right, bottom right, bottom left: 150 x 39 units touching the bottom-right
// corner, with the texture's top (t = 1) at the strip's top edge.
constexpr LogoCorner kLogoStrip[4] = {
    {0, 1, 490, 441}, {1, 1, 640, 441}, {1, 0, 640, 480}, {0, 0, 490, 480}};

void DrawLogoStrip(TTextureName logoTexture) {
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE); // additive: black leaves the scene as it is
    glBindTexture(GL_TEXTURE_2D, logoTexture);
    glBegin(GL_QUADS);
    for (const LogoCorner& corner : kLogoStrip) {
        glTexCoord2f(corner.s, corner.t);
        glVertex3f(corner.x, corner.y, 0);
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void RenderOverlay(std::uint32_t fontBase, TTextTexture& descriptionText, float fps,
                   std::size_t ragDollCount, std::size_t ragDollLimit, TTextureName logoTexture,
                   std::span<const TOverlayText> added) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1); // y runs downwards
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    DrawLogoStrip(logoTexture);

    // The glyphs take the current colour, white after every body draw.
    const TTextLine lines[] = {
        {5, 15, FormatGeneral(fps) + " FpS"},
        {5, 29, "\"Enter\" - Spawn a new ragdoll"},
        {5, 42, "\"Mousewheel\" - Zoom"},
        {5, 55, "\"Left mouse + drag\" - Rotate"},
        {5, 68, "\"Escape\" - Quit"},
        {5, 81,
         "No. of ragdolls = " + std::to_string(ragDollCount) + "/" + std::to_string(ragDollLimit)},
    };
    descriptionText.Draw(lines);
    for (const TOverlayText& block : added) {
        std::int32_t y = block.Y;
        for (const std::string& line : block.Lines) {
            PrintText(fontBase, block.X, y, line);
            y += OverlayLineHeight;
        }
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}
