// One frame's picture, drawn by the same code in the window and into a video: the perspective
// for the picture's size, cleared buffers, the scene pass (with the debug view under F3 and the
// held point's markers), then the overlay laid out in the picture's pixels. And what that
// drawing is made with in a GL context: the fixed state, the overlay's font (its display lists,
// glyph masks and metrics) and the text texture of its own lines, the three textures and the
// sky quadric.
#pragma once

#include "app/overlay_layout.h"
#include "app/program_state.h"
#include "render/bitmap_font.h"
#include "render/camera.h"
#include "render/debug_view.h"
#include "render/text_texture.h"

#include <cstdint>
#include <vector>

class TFrameDrawing {
public:
    // Makes it all in the current GL context, the textures and the quadric into state (whose
    // address must stay put while this lives). A texture that cannot be read is reported by its
    // reader and its name stays 0.
    explicit TFrameDrawing(TProgramState& state);
    // Frees the sky quadric; the textures, the font and the text texture go with the context.
    ~TFrameDrawing();
    TFrameDrawing(const TFrameDrawing&) = delete;
    TFrameDrawing& operator=(const TFrameDrawing&) = delete;

    // The whole frame of the state from its camera into the current context's buffer of
    // width x height pixels, with the overlay showing fps and content, or the world alone when
    // content is null.
    void Draw(std::int32_t width, std::int32_t height, float fps, const TOverlayContent* content);

    // The scene pass from the state's camera, the debug view when shown, the held point's
    // markers while a figure is held. camera: the state's, at the picture's size.
    void DrawWorld(const TCamera& camera);
    // The overlay over a drawn world, laid out for width x height pixels.
    void DrawOverlay(std::int32_t width, std::int32_t height, float fps,
                     const TOverlayContent& content);

    std::uint32_t FontBase() const { return fontBase_; }
    const TFontMetrics& FontMetrics() const { return fontMetrics_; }
    // The overlay's added texts as the last DrawOverlay laid them out.
    const TOverlayLayout& Layout() const { return layout_; }

private:
    TProgramState& state_;
    std::vector<TGlyphMask> fontGlyphs_; // what the lists at fontBase_ draw
    std::uint32_t fontBase_ = 0;
    TTextTexture descriptionText_{fontGlyphs_}; // the overlay's own six lines
    TFontMetrics fontMetrics_;
    TOverlayLayout layout_;
    TDebugViewMemory debugViewMemory_;
};
