/*
 * Draws text through OpenGL display lists in a real window and checks the pixels and the GL state
 * that come back. The tests share one window and one font, built in that order because display
 * lists need a current context. Before each test the fixture resets the projection, the colour and
 * the colour buffer, so pixel counts start from black. A test that draws more than once clears in
 * between where its counts depend on it.
 */
#include "gl_test_window.h"
#include "pixel_probe.h"
#include "render/bitmap_font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 320, kHeight = 120;

// A shown window with a pixel-exact projection (raster positions are window pixels), white
// current colour, black background, and the font built once for the whole suite.
class BitmapFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GLTestWindow>(kWidth, kHeight, true);
        fontBase_ = BuildFont("MS Sans Serif");
    }
    static void TearDownTestSuite() { window_.reset(); }
    void SetUp() override {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel and y grows upwards from the bottom edge, so the coordinates
        // passed to PrintText and CountPixels agree.
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    // Draws one code with its list and returns the raster x it moved to from x = 10.
    static float AdvanceOf(std::uint8_t code) {
        glRasterPos2i(10, 50);
        glCallList(fontBase_ + code);
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        // A glyph's list moves the raster position along by the glyph's advance, so the distance
        // from the starting x of 10 is that advance in pixels.
        return position[0] - 10;
    }

    static std::unique_ptr<GLTestWindow> window_;
    static std::uint32_t fontBase_;
};

std::unique_ptr<GLTestWindow> BitmapFontTest::window_;
std::uint32_t BitmapFontTest::fontBase_ = 0;

TEST_F(BitmapFontTest, BuildsOneListPerCode) {
    ASSERT_NE(fontBase_, 0u);
    for (std::uint32_t code = 0; code < 256; ++code)
        EXPECT_TRUE(glIsList(fontBase_ + code)) << "code " << code;
    // GL keeps an error until it is asked for, so this also catches one raised earlier, while the
    // font was being built.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BitmapFontTest, EachGlyphAdvancesByItsOwnWidth) {
    const float w = AdvanceOf('W'), i = AdvanceOf('i'), space = AdvanceOf(' ');
    EXPECT_GT(i, 0);
    EXPECT_GT(w, i);
    EXPECT_GT(space, 0);
    EXPECT_LE(w, 14); // a 12-pixel cell
    // Undefined and control codes draw nothing but still move on like a space.
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear above is needed because measuring 'W' and 'i' also drew them, and their white
    // pixels would spoil the zero counts.
    for (std::uint8_t code : {0x81, 0x00, 0x0A}) {
        EXPECT_EQ(AdvanceOf(code), space) << "code " << int{code};
        EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsWhite), 0) << "code " << int{code};
    }
}

TEST_F(BitmapFontTest, GlyphsSitOnTheBaselineAtTheRasterPosition) {
    const int baseline = 50;
    PrintText(fontBase_, 20, baseline, "H");
    // A capital stands on the baseline, about two thirds of the cell high, right of x = 20.
    EXPECT_GT(CountPixels(20, baseline, 30, baseline + 12, IsWhite), 10);
    EXPECT_EQ(CountPixels(0, 0, kWidth, baseline, IsWhite), 0) << "nothing below the baseline";
    EXPECT_EQ(CountPixels(0, baseline + 12, kWidth, kHeight, IsWhite), 0) << "within the cell";
    EXPECT_EQ(CountPixels(0, 0, 20, kHeight, IsWhite), 0) << "nothing left of the origin";

    glClear(GL_COLOR_BUFFER_BIT);
    PrintText(fontBase_, 20, baseline, "g");
    // Looks only at the four rows under the baseline, y 46 to 49, where "H" left nothing.
    EXPECT_GT(CountPixels(20, baseline - 4, 30, baseline, IsWhite), 0) << "the descender";
}

TEST_F(BitmapFontTest, DrawsTheWindows1252Characters) {
    // These bytes are negative where char is signed, so the failure message goes through unsigned
    // char: "\x80" is reported as 128, not -128.
    for (const char* text : {"\x80", "\xE9", "\x99"}) { // euro sign, e acute, trade mark
        glClear(GL_COLOR_BUFFER_BIT);
        PrintText(fontBase_, 20, 50, text);
        EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsWhite), 5)
            << "code " << int{static_cast<unsigned char>(text[0])};
    }
}

TEST_F(BitmapFontTest, PrintTextKeepsTheListBaseAndDrawsNothingForEmptyText) {
    // A base other than GL's default of 0, so that resetting it to 0 instead of restoring it would
    // be noticed.
    glListBase(42);
    PrintText(fontBase_, 20, 50, "");
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 42);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsWhite), 0);

    PrintText(fontBase_, 20, 50, "Vorrix");
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 42);
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsWhite), 20);
}

TEST_F(BitmapFontTest, GlyphsTakeTheColourCurrentAtTheRasterPosition) {
    // GL copies the current colour when the raster position is set and draws bitmaps with that
    // copy, so red has to be current before PrintText.
    glColor3f(1, 0, 0);
    PrintText(fontBase_, 20, 50, "H");
    glColor3f(1, 1, 1);
    const auto red = [](const Rgb& p) { return p[0] >= 250 && p[1] == 0 && p[2] == 0; };
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, red), 10);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsWhite), 0);
}

TEST_F(BitmapFontTest, AnUnknownFaceFallsBackToTheDefaultSansFace) {
    const std::uint32_t base = BuildFont("No Such Face Anywhere");
    ASSERT_NE(base, 0u);
    PrintText(base, 20, 50, "H");
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsWhite), 10);
    // This font is separate from the suite's shared one, so the test frees its 256 lists, one per
    // code, itself.
    glDeleteLists(base, 256);
}

} // namespace
