#include "app/video_frames.h"

#include "render/frame_capture.h"

TOffscreenFrames::TOffscreenFrames(TProgramState& state, std::int32_t width, std::int32_t height)
    : gl_(width, height), state_(state), fontBase_(PrepareDrawing(state)) {}

TOffscreenFrames::~TOffscreenFrames() {
    ReleaseDrawing(state_);
}

std::vector<std::uint8_t> TOffscreenFrames::Draw(const std::optional<TFrameOverlay>& overlay) {
    DrawFrame(state_, fontBase_, gl_.Width(), gl_.Height(), overlay);
    return ReadBackBuffer(gl_.Width(), gl_.Height());
}
