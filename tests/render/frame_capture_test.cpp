// Reading back a frame for a screenshot, at widths whose rows of 3-byte pixels are no multiple of
// GL's default row alignment of 4: every pixel in its place, rows packed, the top row first.
#include "gl_test_window.h"
#include "render/frame_capture.h"

#include <GL/gl.h>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kWindowWidth = 648, kWindowHeight = 8;

// A colour of its own for every pixel of a 641 x 4 area, counting rows from the top.
std::array<std::uint8_t, 3> PatternPixel(int x, int rowFromTop) {
    return {static_cast<std::uint8_t>(x & 0xFF),
            static_cast<std::uint8_t>((x >> 8) | rowFromTop << 4), 0x5A};
}

// Draws the pattern of width x height at the lower left of the back buffer, the rest grey.
void DrawPattern(int width, int height) {
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<std::uint8_t> rows; // bottom row first, as GL takes them
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const auto p = PatternPixel(x, y);
            rows.insert(rows.end(), p.begin(), p.end());
        }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1, -1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST(ReadBackBuffer, ReadsEveryWidthPackedTopRowFirstWhateverTheRowAlignment) {
    const GLTestWindow window(kWindowWidth, kWindowHeight, true);
    for (const int width : {1, 3, 5, 641, 640}) {
        SCOPED_TRACE(width);
        const int height = 4;
        DrawPattern(width, height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4); // GL's own default, as the program leaves it

        const std::vector<std::uint8_t> pixels = ReadBackBuffer(width, height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
        int misplaced = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto expected = PatternPixel(x, y);
                const std::uint8_t* got = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
                misplaced +=
                    got[0] != expected[0] || got[1] != expected[1] || got[2] != expected[2];
            }
        EXPECT_EQ(misplaced, 0) << "of " << width * height << " pixels";
        GLint alignment = 0;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "the caller's alignment is put back";
    }
}

} // namespace
