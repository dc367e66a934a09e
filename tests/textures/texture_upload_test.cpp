// Texture creation, checked through GL's own state and texel read-back.
#include "gl_test_window.h"
#include "platform/checked_math.h"
#include "texture_probe.h"
#include "textures/texture_upload.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

class UploadTextureTest : public testing::Test {
protected:
    GLTestWindow window;
};

// width x height RGBA pixels, every one distinct.
std::vector<std::uint8_t> DistinctRgba(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(10 * i), 200,
                                     static_cast<std::uint8_t>(255 - 10 * i), 255});
    return pixels;
}

TEST_F(UploadTextureTest, TwoDimensionalTextureIsBoundEnabledAndMipmapped) {
    const std::vector<std::uint8_t> pixels = DistinctRgba(4, 2);
    glEnable(GL_TEXTURE_1D);
    const std::int32_t name = UploadTexture(4, 2, GL_RGBA, pixels.data());

    ASSERT_GT(name, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), name);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_2D), pixels); // bottom row first, as given

    // The full chain down to 1 x 1.
    GLint smallest = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UploadTextureTest, SingleRowBecomesNearestClampedOneDimensionalTexture) {
    const std::vector<std::uint8_t> pixels = DistinctRgba(8, 1);
    glEnable(GL_TEXTURE_2D);
    const std::int32_t name = UploadTexture(8, 1, GL_RGBA, pixels.data());

    ASSERT_GT(name, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_1D), name);
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_1D), pixels);
}

TEST_F(UploadTextureTest, HeightZeroGivesABareNameWithBothTargetsDisabled) {
    const std::int32_t before = UploadTexture(2, 2, GL_RGBA, DistinctRgba(2, 2).data());
    const std::int32_t name = UploadTexture(5, 0, GL_RGBA, nullptr);

    EXPECT_GT(name, 0);
    EXPECT_NE(name, before);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_NE(Integer(GL_TEXTURE_BINDING_2D), name); // nothing bound to the new name
    EXPECT_NE(Integer(GL_TEXTURE_BINDING_1D), name);
}

TEST_F(UploadTextureTest, RgbRowsOfAnyWidthAreReadPacked) {
    // 3 x 3 RGB, rows of 9 bytes: red, green, blue from the bottom up. White bytes follow the
    // buffer: a reader that padded rows to 4 bytes would shift every row and pull them in.
    std::vector<std::uint8_t> memory;
    for (const auto& colour : {std::array<std::uint8_t, 3>{255, 0, 0}, {0, 255, 0}, {0, 0, 255}})
        for (int x = 0; x < 3; ++x)
            memory.insert(memory.end(), colour.begin(), colour.end());
    memory.insert(memory.end(), 9, 255);

    UploadTexture(3, 3, GL_RGB, memory.data());
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 4); // put back

    // GLU widens 3 to 4 texels both ways: every row stays one colour, blending only upward.
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 4);
    const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
    const auto texel = [&](int x, int y) {
        const std::uint8_t* p = &texels[4 * (y * width + x)];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    for (int y = 0; y < height; ++y)
        for (int x = 1; x < width; ++x)
            EXPECT_EQ(texel(x, y), texel(0, y)) << "row " << y << " column " << x;
    EXPECT_EQ(texel(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texel(0, height - 1), (std::array<int, 4>{0, 0, 255, 255}));
    GLint internalFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    EXPECT_EQ(internalFormat, GL_RGB8);
}

// GLU brings 3 x 4 to 4 x 4 and 12 x 8 to 16 x 8, but its own rescale of a width alone leaves
// the top row black. Every row must come out as the image has it.
TEST_F(UploadTextureTest, ImagesWhoseWidthAloneIsRescaledKeepTheirTopRow) {
    const struct {
        int width, height;
        GLenum format;
        int builtWidth;
    } cases[] = {{3, 4, GL_RGBA, 4}, {12, 8, GL_RGB, 16}, {3, 4, GL_RGB, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " "
                                        << (c.format == GL_RGBA ? "RGBA" : "RGB"));
        const int channels = c.format == GL_RGBA ? 4 : 3;
        const auto pixelsOf = [&](auto value) {
            std::vector<std::uint8_t> pixels;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    for (int k = 0; k < channels; ++k)
                        pixels.push_back(static_cast<std::uint8_t>(k == 3 ? 255 : value(x, y, k)));
            return pixels;
        };

        // Each row one colour, the top one bright: each texel row is its image row's colour.
        const std::vector<std::uint8_t> rows =
            pixelsOf([](int, int y, int k) { return 10 + 20 * y + 50 * k; });
        UploadTexture(static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height),
                      static_cast<std::uint16_t>(c.format), rows.data());
        ASSERT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), c.builtWidth);
        ASSERT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), c.height);
        std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.builtWidth; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(texels[4 * (y * c.builtWidth + x) + k], 10 + 20 * y + 50 * k)
                        << "texel " << x << ", " << y;

        // Colours that change along the rows too: the rows GLU rescales right are exactly GLU's,
        // and the top row is exactly what GLU makes of that image row when it is not on top.
        const auto noise = [](int x, int y, int k) { return (x * 73 + y * 151 + k * 89) % 256; };
        const std::vector<std::uint8_t> pixels = pixelsOf(noise);
        UploadTexture(static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height),
                      static_cast<std::uint16_t>(c.format), pixels.data());
        texels = ReadBoundTexture(GL_TEXTURE_2D);
        const std::vector<std::uint8_t> glu = GluLevel0(c.width, c.height, c.format, pixels.data());
        const std::vector<std::uint8_t> shifted = pixelsOf(
            [&](int x, int y, int k) { return noise(x, std::min(y + 1, c.height - 1), k); });
        const std::vector<std::uint8_t> gluShifted =
            GluLevel0(c.width, c.height, c.format, shifted.data());
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(c.builtWidth);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const bool top = i >= texels.size() - rowBytes;
            const int expected = top ? gluShifted[i - rowBytes] : glu[i];
            ASSERT_EQ(texels[i], expected) << "byte " << i << " of row " << i / rowBytes;
        }
    }
}

TEST_F(UploadTextureTest, EveryCallMakesANewTexture) {
    const std::vector<std::uint8_t> pixels = DistinctRgba(2, 2);
    const std::int32_t first = UploadTexture(2, 2, GL_RGBA, pixels.data());
    const std::int32_t second = UploadTexture(2, 2, GL_RGBA, pixels.data());
    EXPECT_NE(first, second);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(first)));
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(second)));
}

} // namespace
