// Images without pixels, through the front end: a BMP or TGA file 0 pixels wide or high loads
// as a texture name without an image (the target a height of 1 or more picks bound to it, or
// nothing bound for height 0), with no message. A JPEG cannot declare such a size: the decoder
// refuses the file, in the JPEG reader's words, before any texture is made.
#include "image_file_bytes.h"
#include "jpeg_test_images.h"
#include "reader_fixture.h"
#include "texture_probe.h"
#include "textures/texture_loader.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr TTextureName Untouched = 4242;

struct TEmptyImage {
    const char* name; // with the ending that picks the reader
    TBytes file;
    GLenum target; // where the name is bound afterwards; 0: nowhere
};

void PrintTo(const TEmptyImage& image, std::ostream* out) {
    *out << image.name;
}

class EmptyImages : public ReaderFixture, public testing::TestWithParam<TEmptyImage> {};

TEST_P(EmptyImages, LoadAsANameWithoutAnImage) {
    const TEmptyImage& image = GetParam();
    TTextureName texture = Untouched;
    const bool loaded = LoadTextureFile(WriteTestFile(image.name, image.file), texture);
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(loaded);
    EXPECT_NE(texture, Untouched);
    EXPECT_NE(texture, 0u);
    if (image.target == 0) {
        EXPECT_NE(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
        EXPECT_NE(Integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(texture));
        return;
    }
    EXPECT_EQ(
        Integer(image.target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_1D),
        static_cast<GLint>(texture));
    EXPECT_TRUE(glIsEnabled(image.target));
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(LevelParameter(image.target, GL_TEXTURE_WIDTH), 0) << "no image";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmptyImages,
    testing::Values(
        TEmptyImage{"tga_0x4.tga", BuildTga({.Width = 0, .Height = 4}, {}), GL_TEXTURE_2D},
        TEmptyImage{"tga_0x1.tga", BuildTga({.Width = 0, .Height = 1}, {}), GL_TEXTURE_1D},
        TEmptyImage{"tga_4x0.tga", BuildTga({.Width = 4, .Height = 0}, {}), 0},
        TEmptyImage{"tga_rle_0x4.tga", BuildTga({.ImageType = 10, .Width = 0, .Height = 4}, {}),
                    GL_TEXTURE_2D},
        TEmptyImage{"bmp_0x4.bmp", BuildBmp({.Width = 0, .Height = 4}, {}), GL_TEXTURE_2D},
        TEmptyImage{"bmp_0x1.bmp", BuildBmp({.Width = 0, .Height = 1}, {}), GL_TEXTURE_1D},
        TEmptyImage{"bmp_4x0.bmp", BuildBmp({.Width = 4, .Height = 0}, {}), 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.replace(name.find('.'), 1, "_");
    });

class EmptyJpeg : public ReaderFixture, public testing::Test {};

TEST_F(EmptyJpeg, IsRefusedByTheDecoderBeforeAnyTexture) {
    const TRgb grey{128, 128, 128};
    for (const auto& [name, width, height] :
         {std::tuple{"jpg_0x8.jpg", 0, 8}, std::tuple{"jpg_8x0.jpg", 8, 0}}) {
        SCOPED_TRACE(name);
        messages.clear();
        const std::string path =
            WriteTestFile(name, WithDeclaredSize(HalvesJpeg(8, 8, 4, grey, grey),
                                                 static_cast<std::uint16_t>(width),
                                                 static_cast<std::uint16_t>(height)));
        TTextureName texture = Untouched;
        EXPECT_FALSE(LoadTextureFile(path, texture));
        EXPECT_EQ(texture, Untouched);
        EXPECT_EQ(messages, (std::vector<TShownMessage>{
                                {"BMP Unit", "Couldn't load JPG - \"" + path + "\""}}));
        EXPECT_FALSE(glIsTexture(1)) << "no texture made";
    }
}

} // namespace
