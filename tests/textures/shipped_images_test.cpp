// The three images the program loads at start, loaded the way it loads them: from the working
// directory, with the names as the program spells them.
#include "reader_fixture.h"
#include "texture_probe.h"
#include "textures/jpeg_decode.h"
#include "textures/texture_loader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class ShippedImagesTest : public ReaderFixture, public testing::Test {
protected:
    ShippedImagesTest() { std::filesystem::current_path(VORRIX_SOURCE_DIR); }

    // The decoded file, bottom row first.
    static TDecodedImage Decode(const char* path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        auto image = DecodeJpeg(bytes);
        if (!image)
            throw std::runtime_error(std::string("not a JPEG: ") + path);
        return *image;
    }
};

TEST_F(ShippedImagesTest, AllThreeLoadAsMipmappedTextures) {
    for (const char* name : {"data\\textures\\floor.jpg", "data\\textures\\newtonstrip.jpg",
                             "data\\textures\\skydome.jpg"}) {
        TTextureName texture = 0;
        EXPECT_TRUE(LoadTextureFile(name, texture)) << name;
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture)) << name;
    }
    EXPECT_TRUE(messages.empty());
}

// Their sizes (256 x 256, 300 x 78, 512 x 256) are ones GLU's rescale gets right: the
// textures hold exactly the texels GLU makes of the decoded images.
TEST_F(ShippedImagesTest, EachTextureHoldsExactlyWhatGLUMakesOfItsImage) {
    for (const char* name : {"data/textures/floor.jpg", "data/textures/newtonstrip.jpg",
                             "data/textures/skydome.jpg"}) {
        SCOPED_TRACE(name);
        TTextureName texture = 0;
        ASSERT_TRUE(LoadTextureFile(name, texture));
        const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
        const TDecodedImage image = Decode(name);
        EXPECT_EQ(texels, GluLevel0(static_cast<int>(image.Width), static_cast<int>(image.Height),
                                    GL_RGBA, image.Pixels.data()));
    }
}

TEST_F(ShippedImagesTest, LogoStripIsAWideStripOnBlack) {
    const TDecodedImage logo = Decode("data/textures/newtonstrip.jpg");
    EXPECT_EQ(logo.Width * 39, logo.Height * 150); // 150:39, the strip's shape on screen
    // Added onto the scene: the border must be black, or it would show as a lighter frame.
    const auto brightness = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &logo.Pixels[(y * logo.Width + x) * 4];
        return p[0] + p[1] + p[2];
    };
    for (std::uint32_t x = 0; x < logo.Width; ++x) {
        EXPECT_LE(brightness(x, 0), 12) << x;
        EXPECT_LE(brightness(x, logo.Height - 1), 12) << x;
    }
    int bright = 0;
    for (std::uint32_t y = 0; y < logo.Height; ++y)
        for (std::uint32_t x = 0; x < logo.Width; ++x)
            bright += brightness(x, y) > 600;
    EXPECT_GT(bright, 500); // the lettering is there
}

TEST_F(ShippedImagesTest, SkyHasItsZenithAtTheTopAndItsSeamClosed) {
    const TDecodedImage sky = Decode("data/textures/skydome.jpg");
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &sky.Pixels[(y * sky.Width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The last row (texture t = 1, the dome's top pole) is deep blue; the middle is the bright
    // horizon; the first row, under the ground, is dark.
    const auto sum = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };
    const auto zenith = pixel(0, sky.Height - 1);
    EXPECT_GT(zenith[2], zenith[0] + 60);
    EXPECT_GT(sum(pixel(0, sky.Height / 2 + 1)), sum(zenith) + 200);
    EXPECT_LT(sum(pixel(0, 0)), sum(pixel(0, sky.Height / 2 + 1)) - 200);
    // The left and right edges meet on the dome.
    for (std::uint32_t y = 0; y < sky.Height; ++y)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel(0, y)[c], pixel(sky.Width - 1, y)[c], 16) << "row " << y;
}

TEST_F(ShippedImagesTest, FloorTileRepeatsWithoutASeam) {
    const TDecodedImage floor = Decode("data/textures/floor.jpg");
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        return floor.Pixels[(y * floor.Width + x) * 4 + 1];
    };
    // Opposite edges carry matching halves of the grout, so the repeat joins up.
    for (std::uint32_t i = 0; i < floor.Width; ++i) {
        EXPECT_NEAR(pixel(0, i), pixel(floor.Width - 1, i), 24) << i;
        EXPECT_NEAR(pixel(i, 0), pixel(i, floor.Height - 1), 24) << i;
    }
}

} // namespace
