// A video's pictures: an offscreen GL context at the video's size with the frame drawing made in
// it for a program state, and each frame of that state drawn as the window draws it and read
// back as RGB.
#pragma once

#include "app/frame_drawing.h"
#include "app/overlay_layout.h"
#include "app/program_state.h"
#include "platform/offscreen_gl.h"

#include <cstdint>
#include <vector>

class TOffscreenFrames {
public:
    // Makes the context current and the drawing in it, the textures and the sky quadric into
    // state (whose address must stay put meanwhile). Errors: those of TOffscreenGL.
    TOffscreenFrames(TProgramState& state, std::int32_t width, std::int32_t height);
    TOffscreenFrames(const TOffscreenFrames&) = delete;
    TOffscreenFrames& operator=(const TOffscreenFrames&) = delete;

    // The state as it stands, from its camera, with the overlay showing fps and content, or the
    // world alone when content is null: width x height RGB bytes, top row first.
    std::vector<std::uint8_t> Draw(float fps, const TOverlayContent* content);

    std::int32_t Width() const { return gl_.Width(); }
    std::int32_t Height() const { return gl_.Height(); }

private:
    TOffscreenGL gl_; // first made, last gone
    TFrameDrawing drawing_;
};
