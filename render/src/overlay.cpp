// The overlay: an orthographic 640 x 480 space over the whole viewport, the logo strip added
// onto the scene, then six lines of text (from a texture made when they change); then the added
// blocks and bars through the bitmap font, in a pixel space over the same viewport.
#include "render/overlay.h"

#include "overlay_added.h"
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
constexpr float kLogoLeft = OverlayLogoLeft, kLogoTop = OverlayLogoTop;
constexpr float kRight = OverlayUnitsWide, kBottom = OverlayUnitsHigh;
constexpr LogoCorner kLogoStrip[4] = {{0, 1, kLogoLeft, kLogoTop},
                                      {1, 1, kRight, kLogoTop},
                                      {1, 0, kRight, kBottom},
                                      {0, 0, kLogoLeft, kBottom}};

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

std::array<std::string, 6> OverlayOwnLines(float fps, std::size_t ragDollCount,
                                           std::size_t ragDollLimit) {
    return {FormatGeneral(fps) + " FpS",
            "\"Enter\" - Spawn a new ragdoll",
            "\"Mousewheel\" - Zoom",
            "\"Left mouse + drag\" - Rotate",
            "\"Escape\" - Quit",
            "No. of ragdolls = " + std::to_string(ragDollCount) + "/" +
                std::to_string(ragDollLimit)};
}

void RenderOverlay(std::uint32_t fontBase, TTextTexture& descriptionText, float fps,
                   std::size_t ragDollCount, std::size_t ragDollLimit, TTextureName logoTexture,
                   const TOverlayAdded& added) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, OverlayUnitsWide, OverlayUnitsHigh, 0, -1, 1); // y runs downwards
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    DrawLogoStrip(logoTexture);

    // The glyphs take the current colour, white after every body draw.
    const std::array<std::string, 6> own = OverlayOwnLines(fps, ragDollCount, ragDollLimit);
    std::array<TTextLine, 6> lines;
    for (std::size_t i = 0; i < own.size(); ++i)
        lines[i] = {OverlayOwnLineX, OverlayOwnLineBaselines[i], own[i]};
    descriptionText.Draw(lines);

    DrawOverlayAdded(fontBase, added);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}
