// A video's pictures: an offscreen GL context at the video's size with the drawing prepared in
// it for a program state, and each frame of that state drawn by the window's frame drawing and
// read back as RGB.
#pragma once

#include "app/frame_drawing.h"
#include "app/program_state.h"
#include "platform/offscreen_gl.h"

#include <cstdint>
#include <optional>
#include <vector>

class TOffscreenFrames {
public:
    // Makes the context current and loads the textures and the sky quadric into state (whose
    // address must stay put meanwhile). Errors: those of TOffscreenGL.
    TOffscreenFrames(TProgramState& state, std::int32_t width, std::int32_t height);
    // Frees the sky quadric; the textures and the font go with the context.
    ~TOffscreenFrames();
    TOffscreenFrames(const TOffscreenFrames&) = delete;
    TOffscreenFrames& operator=(const TOffscreenFrames&) = delete;

    // The state as it stands, from its camera, with the overlay or without any: width x height
    // RGB bytes, top row first.
    std::vector<std::uint8_t> Draw(const std::optional<TFrameOverlay>& overlay);

    std::int32_t Width() const { return gl_.Width(); }
    std::int32_t Height() const { return gl_.Height(); }

private:
    TOffscreenGL gl_;
    TProgramState& state_;
    std::uint32_t fontBase_;
};
