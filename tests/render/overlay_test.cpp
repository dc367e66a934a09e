#include "gl_test_window.h"
#include "pixel_probe.h"
#include "render/bitmap_font.h"
#include "render/overlay.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The program's figure limit, which the count line ends with.
constexpr std::size_t kRagDollLimit = 100;

// A 640 x 480 window (overlay units are pixels here) in the state the scene pass hands over:
// lighting and texturing off, depth test on, blending off, colour white, modelview mode.
class OverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GLTestWindow>(kWidth, kHeight, true);
        masks_ = RasteriseFont("MS Sans Serif");
        fontBase_ = CompileFont(masks_);
        text_ = std::make_unique<TTextTexture>(masks_);
    }
    static void TearDownTestSuite() {
        text_.reset();
        window_.reset();
    }

    void SetUp() override {
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0.2f, 0.2f, 0.2f, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        logo_ = MakeLogoTexture();
    }
    void TearDown() override { glDeleteTextures(1, &logo_); }

    // 1 x 2 texels: the lower row (t = 0) black, the upper row white.
    static GLuint MakeLogoTexture() {
        const GLubyte texels[] = {0, 0, 0, 255, 255, 255, 255, 255};
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        return name;
    }

    // The rightmost white pixel in the row band [y0, y1), or -1.
    static int RightmostWhite(int y0, int y1) {
        const std::vector<Rgb> band = ReadRegion(0, y0, kWidth, y1);
        int rightmost = -1;
        for (std::size_t i = 0; i < band.size(); ++i)
            if (IsWhite(band[i]))
                rightmost = std::max(rightmost, static_cast<int>(i % kWidth));
        return rightmost;
    }

    static std::unique_ptr<GLTestWindow> window_;
    static std::vector<TGlyphMask> masks_;
    static std::uint32_t fontBase_;
    static std::unique_ptr<TTextTexture> text_;
    GLuint logo_ = 0;
};

std::unique_ptr<GLTestWindow> OverlayTest::window_;
std::vector<TGlyphMask> OverlayTest::masks_;
std::uint32_t OverlayTest::fontBase_ = 0;
std::unique_ptr<TTextTexture> OverlayTest::text_;

// Overlay y runs downwards from the top: a baseline at overlay y is window row 480 - y, and
// the glyphs stand up to 12 rows above it.
constexpr int Line1Row = kHeight - 15, Line6Row = kHeight - 81;

TEST_F(OverlayTest, LeavesDepthAndTexturingOnBlendingOffAndTheOverlayMatrices) {
    glListBase(7);
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_LIST_BASE, &value);
    EXPECT_EQ(value, 7);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);

    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "modelview element " << i;
    // glOrtho(0, 640, 480, 0, -1, 1)
    const GLfloat ortho[16] = {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], ortho[i]) << "projection element " << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OverlayTest, AddsTheLogoStripOntoTheBottomRightCorner) {
    RenderOverlay(fontBase_, *text_, 0.0f, 1, kRagDollLimit, logo_);
    // The strip covers x 490..640 and the 39 bottom rows; its top half is the texture's white
    // row, added onto the grey scene, its bottom half the black row, which adds nothing.
    EXPECT_EQ(CountPixels(491, 21, 640, 39, IsWhite), 149 * 18);
    const Rgb grey = ReadPixel(560, 5);
    EXPECT_EQ(grey, (Rgb{51, 51, 51}));
    EXPECT_EQ(ReadPixel(488, 30), grey) << "left of the strip";
    EXPECT_EQ(ReadPixel(560, 41), grey) << "above the strip";
}

TEST_F(OverlayTest, StretchesWithTheViewportWhileGlyphsKeepTheirPixelSize) {
    // A viewport of half the size: overlay units become half pixels.
    glViewport(0, 0, kWidth / 2, kHeight / 2);
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_);
    EXPECT_EQ(CountPixels(246, 11, 320, 19, IsWhite), 74 * 8) << "the strip's white half";
    EXPECT_EQ(CountPixels(320, 0, kWidth, kHeight, IsWhite), 0) << "nothing right of 320";
    // Line 1's baseline is at overlay y 15, window row 240 - 7.5; its glyphs stay full size.
    EXPECT_GT(CountPixels(2, 232, 80, 244, IsWhite), 20);
    EXPECT_GT(CountPixels(2, 238, 80, 244, IsWhite), 0) << "capitals taller than 6 pixels";
}

TEST_F(OverlayTest, WritesTheFrameRateAndTheRagdollCountInWhite) {
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_);
    // Line 1 and line 6 start at x = 5 on their baselines; nothing white left of them.
    EXPECT_GT(CountPixels(5, Line1Row, 120, Line1Row + 12, IsWhite), 20);
    EXPECT_GT(CountPixels(5, Line6Row, 200, Line6Row + 12, IsWhite), 40);
    EXPECT_EQ(CountPixels(0, Line6Row - 4, 5, Line1Row + 12, IsWhite), 0);
    EXPECT_EQ(CountPixels(300, 100, 480, kHeight, IsWhite), 0) << "the text stays on the left";
    const int shortFps = RightmostWhite(Line1Row - 3, Line1Row + 12);
    const int shortCount = RightmostWhite(Line6Row - 3, Line6Row + 12);

    // Longer numbers make longer lines: the values reach the text.
    glClear(GL_COLOR_BUFFER_BIT);
    RenderOverlay(fontBase_, *text_, 59.88024f, 100, kRagDollLimit, logo_);
    EXPECT_GT(RightmostWhite(Line1Row - 3, Line1Row + 12), shortFps + 40);  // 13 more digits
    EXPECT_GT(RightmostWhite(Line6Row - 3, Line6Row + 12), shortCount + 6); // 2 more digits
}

// Every line holds its own text at its own place: each drawn alone, on its own baseline, must
// give exactly the white pixels the overlay has in that line's rows.
TEST_F(OverlayTest, EachLineIsItsTextOnItsOwnBaseline) {
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_);
    const int textWidth = 480; // left of the logo strip
    const std::vector<Rgb> overlay = ReadRegion(0, 0, textWidth, kHeight);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    const struct {
        int y;
        const char* text;
    } lines[] = {
        {15, "62 FpS"},
        {29, "\"Enter\" - Spawn a new ragdoll"},
        {42, "\"Mousewheel\" - Zoom"},
        {55, "\"Left mouse + drag\" - Rotate"},
        {68, "\"Escape\" - Quit"},
        {81, "No. of ragdolls = 1/100"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        glClear(GL_COLOR_BUFFER_BIT);
        PrintText(fontBase_, 5, line.y, line.text); // under the overlay's projection
        const std::vector<Rgb> alone = ReadRegion(0, 0, textWidth, kHeight);
        int firstRow = kHeight, lastRow = -1;
        for (std::size_t i = 0; i < alone.size(); ++i)
            if (IsWhite(alone[i])) {
                firstRow = std::min(firstRow, static_cast<int>(i / textWidth));
                lastRow = std::max(lastRow, static_cast<int>(i / textWidth));
            }
        ASSERT_GE(lastRow, firstRow) << "the line draws nothing alone";
        int differing = 0;
        for (std::size_t i = firstRow * textWidth; i < (lastRow + 1u) * textWidth; ++i)
            differing += IsWhite(alone[i]) != IsWhite(overlay[i]);
        EXPECT_EQ(differing, 0) << "in window rows " << firstRow << " to " << lastRow;
    }
}

// Added blocks are in the viewport's pixels, whatever its size: each on a darker backdrop that
// fills its box, each line's glyphs on its own baseline; the six lines stay as they are.
TEST_F(OverlayTest, AddedBlocksStandInPixelsOnABackdropAndLeaveTheSixLinesAlone) {
    // Half the window: overlay units are half pixels, the blocks' pixels stay pixels.
    const int w = kWidth / 2, h = kHeight / 2;
    glViewport(0, 0, w, h);
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_);
    const std::vector<Rgb> plain = ReadRegion(0, 0, w, h);
    glClearColor(0.2f, 0.2f, 0.2f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    TOverlayAdded added;
    added.Blocks.push_back({{20, 100, 200, 131}, 113, 14, {{{23, "Enter"}}, {{23, "Escape"}}}});
    added.Blocks.push_back({{150, 150, 230, 167}, 163, 14, {{{153, "statistics", 0x00FF00}}}});
    added.Bars.push_back({{20, 200, 220, 205}, 0.5, 1.0, 0.75});
    RenderOverlay(fontBase_, *text_, 62.0f, 1, kRagDollLimit, logo_, added);
    const std::vector<Rgb> overlay = ReadRegion(0, 0, w, h);
    // Window rows count from the bottom: pixel row y of the viewport is window row h - 1 - y.
    const auto at = [&](const std::vector<Rgb>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(h - 1 - y) * w + x];
    };

    int differing = 0, darkened = 0, boxPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inBox = false;
            for (const TOverlayBlock& block : added.Blocks)
                inBox = inBox || (x >= block.Box.Left && x < block.Box.Right &&
                                  y >= block.Box.Top && y < block.Box.Bottom);
            const bool inBar = x >= 20 && x < 220 && y >= 200 && y < 205;
            if (!inBox && !inBar)
                differing += at(plain, x, y) != at(overlay, x, y);
            if (inBox) {
                ++boxPixels;
                darkened += at(overlay, x, y)[0] < 51 || IsWhite(at(overlay, x, y)) ||
                            at(overlay, x, y)[1] == 255;
            }
        }
    EXPECT_EQ(differing, 0) << "outside the blocks and the bar the overlay is as without them";
    EXPECT_EQ(darkened, boxPixels) << "the backdrop fills each box";

    // Each line's glyphs between its cell's top and bottom rows, in its colour.
    const struct {
        int baseline, x0, x1;
        bool green;
    } lines[] = {{113, 23, 80, false}, {127, 23, 80, false}, {163, 153, 220, true}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.baseline);
        int inCell = 0, outside = 0;
        for (int y = line.baseline - 14; y < line.baseline + 5; ++y)
            for (int x = line.x0 - 3; x < line.x1; ++x) {
                const Rgb p = at(overlay, x, y);
                const bool glyph = line.green ? (p[1] == 255 && p[0] == 0) : IsWhite(p);
                (y > line.baseline - 12 && y < line.baseline + 4 ? inCell : outside) += glyph;
            }
        EXPECT_GT(inCell, 15);
        EXPECT_EQ(outside, 0);
    }
    // The bar: darker track left of its middle, lighter from there, the mark at three quarters.
    EXPECT_LT(at(overlay, 40, 202)[0], 51);
    EXPECT_GT(at(overlay, 140, 202)[0], 51);
    EXPECT_GT(at(overlay, 170, 202)[0], at(overlay, 140, 202)[0]) << "the mark";
}

} // namespace
