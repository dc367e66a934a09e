// Text from a texture against the same text through the font's glBitmap lists: the very same
// pixels, for every code and at raster positions that fall between pixels; the texture made
// again only when a line or its place changes; the state it hands back.
#include "gl_test_window.h"
#include "render/bitmap_font.h"
#include "render/text_texture.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400, kHeight = 300;

// The window, glyph masks and display lists are made once for the whole suite. Each test makes its
// own TTextTexture from the shared masks, so its build count starts afresh.
class TextTextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<GLTestWindow>(kWidth, kHeight, true);
        // Both ways of drawing start from these same masks, so a differing pixel comes from how
        // the text was placed or drawn, not from rasterising the font twice. The window comes
        // first because display lists need a current GL context.
        masks_ = RasteriseFont("MS Sans Serif");
        fontBase_ = CompileFont(masks_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        // White matters to the checks: lit pixels are found by looking for the value 255.
        glColor3f(1, 1, 1);
    }

    // The overlay's projection over a viewport of width x height: coordinates that are not
    // whole pixels unless the viewport is 640 x 480.
    static void Overlay(int width, int height) {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 480 and top is 0, so y grows downwards. One unit spans width / 640 pixels: at
        // a width of 400 that is 0.625, which puts x = 5 at pixel 3.125.
        glOrtho(0, 640, 480, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static std::vector<GLubyte> Pixels() {
        // Four bytes a pixel make rows of 1600 bytes, a multiple of every pack alignment GL
        // allows, so the rows come back without padding.
        std::vector<GLubyte> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Counts pixels rather than channels, and ignores alpha. The loop is bounded by a alone, so b
    // must be at least as long.
    static std::size_t Differing(const std::vector<GLubyte>& a, const std::vector<GLubyte>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }

    static std::unique_ptr<GLTestWindow> window_;
    static std::vector<TGlyphMask> masks_;
    static std::uint32_t fontBase_;
};

std::unique_ptr<GLTestWindow> TextTextureTest::window_;
std::vector<TGlyphMask> TextTextureTest::masks_;
std::uint32_t TextTextureTest::fontBase_ = 0;

// Every code 1..255, in lines of 32.
std::vector<TTextLine> EveryCode() {
    std::vector<TTextLine> lines;
    for (int first = 1; first < 256; first += 32) {
        std::string text;
        for (int code = first; code < first + 32 && code < 256; ++code)
            text += static_cast<char>(code);
        // The size is read before the line is added, so y runs 20, 34 and on to 118. The eighth
        // line holds only the 31 codes 225 to 255.
        lines.push_back({7, 20 + 14 * static_cast<std::int32_t>(lines.size()), text});
    }
    return lines;
}

} // namespace

TEST_F(TextTextureTest, DrawsThePixelsOfTheBitmapListsAtEveryScale) {
    ASSERT_EQ(masks_.size(), 256u);
    std::vector<TTextLine> lines = EveryCode();
    lines.push_back({5, 15, "59.880241394043 FpS"});
    lines.push_back({5, 81, "No. of ragdolls = 100/100"});
    lines.push_back({-30, 100, "starts left of the view"});
    lines.push_back({600, 470, "runs past its right and bottom edges"});
    lines.push_back({5, 95, ""});
    // Viewports whose overlay units are whole pixels, halves, and no simple fraction.
    const int sizes[][2] = {{kWidth, kHeight}, {320, 240}, {333, 247}, {397, 299}, {211, 157}};
    // One object serves all the sizes, so a texture kept from the previous viewport would show up
    // as differing pixels.
    TTextTexture text(masks_);
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        glClear(GL_COLOR_BUFFER_BIT);
        Overlay(size[0], size[1]);
        for (const TTextLine& line : lines)
            PrintText(fontBase_, line.X, line.Y, line.Text);
        const std::vector<GLubyte> lists = Pixels();

        // Without this second clear, the pixels left by the lists would hide any text the texture
        // failed to draw.
        glClear(GL_COLOR_BUFFER_BIT);
        Overlay(size[0], size[1]);
        text.Draw(lines);
        const std::vector<GLubyte> textured = Pixels();
        EXPECT_EQ(Differing(lists, textured), 0u);
        // Two blank images would also compare equal, so this makes sure there is text to compare.
        std::size_t lit = 0;
        for (std::size_t i = 0; i < textured.size(); i += 4)
            lit += textured[i] == 255;
        EXPECT_GT(lit, 2000u) << "the text is drawn";
    }
}

TEST_F(TextTextureTest, MakesTheTextureOnlyWhenALineOrItsPlaceChanges) {
    TTextTexture text(masks_);
    std::vector<TTextLine> lines = {{5, 15, "0 FpS"}, {5, 29, "\"Enter\" - Spawn a new ragdoll"}};
    Overlay(kWidth, kHeight);
    text.Draw(lines);
    text.Draw(lines);
    EXPECT_EQ(text.Builds(), 1u);
    lines[0].Text = "62 FpS";
    text.Draw(lines);
    text.Draw(lines);
    EXPECT_EQ(text.Builds(), 2u);
    Overlay(kWidth / 2, kHeight / 2); // the same lines, elsewhere on the screen
    text.Draw(lines);
    EXPECT_EQ(text.Builds(), 3u);
    // In this 200 x 150 viewport one unit is 0.3125 pixels, so y goes from 9.0625 to 9.375. Even a
    // move within the same pixel row must count as a change.
    lines[1].Y = 30;
    text.Draw(lines);
    EXPECT_EQ(text.Builds(), 4u);
}

TEST_F(TextTextureTest, LeavesTexturingAndAlphaTestOffAndTheMatricesAsTheyWere) {
    TTextTexture text(masks_);
    Overlay(kWidth, kHeight);
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const TTextLine lines[] = {{5, 15, "0 FpS"}};
    text.Draw(lines);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_TRUE(
        (viewport[0] == 0 && viewport[1] == 0 && viewport[2] == kWidth && viewport[3] == kHeight));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // The comparison is exact, so a matrix that comes back merely close to the saved one fails.
    EXPECT_TRUE(std::equal(after, after + 16, projection));
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, modelview));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextTextureTest, WithoutGlyphMasksDrawsNothing) {
    const std::vector<TGlyphMask> none;
    TTextTexture text(none);
    glClear(GL_COLOR_BUFFER_BIT);
    Overlay(kWidth, kHeight);
    const TTextLine lines[] = {{5, 15, "0 FpS"}};
    text.Draw(lines);
    const std::vector<GLubyte> pixels = Pixels();
    // Black pixels with alpha read as 255 give one such byte each, 120000 for this window. A white
    // pixel would add three more.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), GLubyte{255}),
              static_cast<std::ptrdiff_t>(pixels.size() / 4)) // only the alpha channel
        << "nothing drawn";
}
