// A frame drawn offscreen, as the videos are, is the frame the window draws: the same state
// drawn by the window's DrawFrame into its back buffer (what F12 saves, read before the swap, so
// no other window on the screen can cover it) and by the frame drawing into an offscreen context
// gives the same pixels, with every layer of the picture in it.
#include "app/frame_drawing.h"
#include "app/overlay_text.h"
#include "app/world_control.h"
#include "app_fixture.h"
#include "platform/gl_context.h"
#include "platform/offscreen_gl.h"
#include "render/frame_capture.h"

#include <gtest/gtest.h>

namespace {

// The RGB pixels of a top-first picture as 0xRRGGBB.
std::vector<std::uint32_t> Packed(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) |
                         rgb[i + 2]);
    return pixels;
}

class OffscreenFrameTest : public GLFormTest {
protected:
    // The frame as the window's frame loop draws it, read back before the swap.
    std::vector<std::uint32_t> DrawnInTheWindow() {
        form->DrawFrame();
        return Packed(ReadBackBuffer(form->ClientWidth(), form->ClientHeight()));
    }

    // The state's frame drawn offscreen at width x height, with the overlay the window shows or
    // none; the window's texture names and quadric are put back afterwards and its context made
    // current again.
    std::vector<std::uint32_t> DrawnOffscreen(std::int32_t width, std::int32_t height,
                                              bool overlay) {
        TProgramState& state = form->State;
        const TTextureName textures[3] = {state.FloorTexture, state.LogoTexture, state.SkyTexture};
        GLUquadric* const quadric = state.SkyQuadric;
        std::vector<std::uint8_t> rgb;
        // A thread has one current context at a time, of one kind.
        ClearCurrentGLContext();
        {
            TOffscreenGL gl(width, height);
            TFrameDrawing drawing(state);
            const TOverlayContent content = OverlayContent(
                state, form->Statistics.Shown(), form->CurrentNotice(), form->RecordingMark());
            drawing.Draw(width, height, form->FPS, overlay ? &content : nullptr);
            rgb = ReadBackBuffer(width, height);
        }
        state.FloorTexture = textures[0];
        state.LogoTexture = textures[1];
        state.SkyTexture = textures[2];
        state.SkyQuadric = quadric;
        MakeGLContextCurrent(form->DC, form->RC);
        return Packed(rgb);
    }

    FakeClock clock; // the counter stands still: no frame moves the world
};

} // namespace

TEST_F(OffscreenFrameTest, TheOffscreenFrameIsThePictureTheWindowShows) {
    Start(&clock);
    // Figures in the air and on the boxes, with the help, the statistics and the debug view.
    BuildScene(form->State, 8);
    AdvanceWorld(form->State, 2.0f, form->Camera());
    form->State.ShowHelp = true;
    form->State.ShowStatistics = true;
    form->State.ShowDebugView = true;
    const std::vector<std::uint32_t> window = DrawnInTheWindow();
    ASSERT_EQ(window.size(), 640u * 480u);

    const std::vector<std::uint32_t> offscreen = DrawnOffscreen(640, 480, true);
    ASSERT_EQ(offscreen.size(), window.size());
    std::size_t differing = 0, first = window.size();
    for (std::size_t i = 0; i < window.size(); ++i)
        if (window[i] != offscreen[i]) {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at x " << first % 640 << ", y " << first / 640;

    // Without the overlay, the world alone: the text and the logo strip are gone.
    const std::vector<std::uint32_t> world = DrawnOffscreen(640, 480, false);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < window.size(); ++i)
        changed += world[i] != window[i];
    EXPECT_GT(changed, 1000u);
}
