/*
 * Draws the program state offscreen at a fixed size and hands back the pixels of each picture.
 */
#include "app/video_frames.h"

#include "render/frame_capture.h"

TOffscreenFrames::TOffscreenFrames(TProgramState& state, std::int32_t width, std::int32_t height)
    : gl_(width, height), drawing_(state) {}

std::vector<std::uint8_t> TOffscreenFrames::Draw(float fps, const TOverlayContent* content) {
    drawing_.Draw(gl_.Width(), gl_.Height(), fps, content);
    return ReadBackBuffer(gl_.Width(), gl_.Height());
}
