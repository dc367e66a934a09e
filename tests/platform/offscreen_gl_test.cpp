// Drawing offscreen with no display at all: the context's format, drawing and reading back,
// two contexts alive at once, and the sizes it refuses.
#include "platform/offscreen_gl.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class OffscreenGLTest : public ::testing::Test {
protected:
    // Whatever the test runner has, these tests run as on a machine without a display.
    static void SetUpTestSuite() {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
};

// The pixel at (x, y) counted from the lower left, as 0xRRGGBB.
std::uint32_t PixelAt(int x, int y) {
    std::uint8_t rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
}

// A quad over the left half of the picture (x in -1..0) at depth z, in one colour.
void DrawLeftHalf(float z, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(0, -1, z);
    glVertex3f(0, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
}

std::string MessageOf(std::int32_t width, std::int32_t height) {
    try {
        TOffscreenGL gl(width, height);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST_F(OffscreenGLTest, DrawsWithTheWindowsFormatAndTheFixedFunctionPipeline) {
    TOffscreenGL gl(320, 240);
    EXPECT_EQ(gl.Width(), 320);
    EXPECT_EQ(gl.Height(), 240);
    GLint red = 0, green = 0, blue = 0, depth = 0, viewport[4] = {};
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 8);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);

    // A near quad drawn first keeps its pixels against a far one drawn after it: the depth
    // buffer is there. The right half keeps the clear colour.
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawLeftHalf(-0.5f, 1, 0, 0);
    DrawLeftHalf(0.5f, 0, 1, 0);
    EXPECT_EQ(PixelAt(40, 120), 0xFF0000u);
    EXPECT_EQ(PixelAt(280, 120), 0x0000FFu);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenGLTest, AContextGoneLeavesAnotherOneDrawing) {
    auto first = std::make_unique<TOffscreenGL>(16, 16);
    TOffscreenGL second(32, 32); // current now
    first.reset();
    // The display both were made on is still there for the second.
    glClearColor(1, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(PixelAt(31, 31), 0xFFFF00u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenGLTest, SizesWithoutPixelsOrBeyondGLAreRefusedWithTheSizeNamed) {
    EXPECT_EQ(MessageOf(0, 240),
              "An offscreen picture needs a positive width and height, not 0 x 240");
    EXPECT_EQ(MessageOf(320, -1),
              "An offscreen picture needs a positive width and height, not 320 x -1");
    const std::string huge = MessageOf(1'000'000, 16);
    EXPECT_TRUE(
        huge.starts_with("An offscreen picture of 1000000 x 16 is larger than this GL draws"))
        << huge;
}
