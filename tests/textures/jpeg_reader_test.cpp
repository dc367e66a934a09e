// The JPEG reader end to end: file, messages, the texture GL ends up with.
#include "image_file_bytes.h"
#include "jpeg_test_images.h"
#include "reader_fixture.h"
#include "texture_probe.h"
#include "textures/jpeg_decode.h"
#include "textures/jpeg_reader.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr TRgb Red{220, 30, 30};
constexpr TRgb Blue{20, 40, 200};
// Neither 0 nor a name these tests obtain from GL, so even a reader that cleared the variable on
// failure would be noticed.
constexpr TTextureName Untouched = 4242;

// GoogleTest builds a new fixture object for each test, so every test starts with its own window
// and an empty messages list.
class JpegReaderTest : public ReaderFixture, public testing::Test {};

TEST_F(JpegReaderTest, LowerHalfBecomesTheFirstTexels) {
    const std::string file = WriteTestFile("halves.jpg", HalvesJpeg(16, 16, 8, Red, Blue));
    TTextureName texture = 0;
    ASSERT_TRUE(ReadJpegFile(file, texture));
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);

    const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
    ASSERT_EQ(texels.size(), 16u * 16u * 4u);
    // Texel 0 belongs to the bottom row of the picture, hence Blue; 15 * 16 = 240 is the first
    // texel of the top row, hence Red. Both rows lie well away from the colour edge, where
    // compression could blend the halves.
    EXPECT_TRUE(IsNear(texels, 0, Blue));
    EXPECT_TRUE(IsNear(texels, 15 * 16, Red));
}

TEST_F(JpegReaderTest, GrayscaleComesOutGrayAndOpaque) {
    const std::string file = WriteTestFile("gray.jpg", GrayRampJpeg(32, 8));
    TTextureName texture = 0;
    ASSERT_TRUE(ReadJpegFile(file, texture));
    const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_2D);
    ASSERT_EQ(texels.size(), 32u * 8u * 4u);
    // The index steps through bytes, four to a texel, so i / 4 in the messages is the texel
    // number.
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        ASSERT_EQ(texels[i], texels[i + 1]) << "texel " << i / 4;
        ASSERT_EQ(texels[i], texels[i + 2]) << "texel " << i / 4;
        ASSERT_EQ(texels[i + 3], 255) << "texel " << i / 4;
    }
}

TEST_F(JpegReaderTest, OnePixelHighBecomesAOneDimensionalTexture) {
    // With topRows 0 no row counts as upper, so the single row is entirely Blue and Red never
    // appears.
    const std::string file = WriteTestFile("row.jpg", HalvesJpeg(16, 1, 0, Red, Blue));
    TTextureName texture = 0;
    ASSERT_TRUE(ReadJpegFile(file, texture));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(texture));
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    const std::vector<std::uint8_t> texels = ReadBoundTexture(GL_TEXTURE_1D);
    ASSERT_EQ(texels.size(), 16u * 4u);
    EXPECT_TRUE(IsNear(texels, 0, Blue));
}

TEST_F(JpegReaderTest, FilesThatCannotBeLoadedAreReportedAndLeaveTheVariable) {
    // The empty probe file is written only to learn which folder the test files go to.
    const std::string folder =
        std::filesystem::path(WriteTestFile("probe.jpg", {})).parent_path().string();
    // A directory with a .jpg name: the path exists, but there is no file content to read.
    std::filesystem::create_directories(folder + "/folder.jpg");
    // The cases range from paths with nothing to read, through content that is not a JPEG, to real
    // JPEGs altered after encoding: one declares 4097 columns over data coded for 16, the other
    // carries 101 scans.
    const std::vector<std::string> names = {
        folder + "/missing.jpg",
        WriteTestFile("bitmap.jpg", BuildBmp({.Width = 4, .Height = 4}, TBytes(48, 0x80))),
        WriteTestFile("empty.jpg", {}),
        WriteTestFile("text.jpg", {'h', 'e', 'l', 'l', 'o'}),
        folder + "/folder.jpg",
        WriteTestFile("wide.jpg", WithDeclaredSize(HalvesJpeg(16, 16, 8, Red, Blue), 4097, 16)),
        WriteTestFile("scans.jpg", WithScans(NoiseJpeg(8, 8, true), 101)),
    };
    for (const std::string& name : names) {
        // The sink appends to messages, so without this the comparison below would also see the
        // refusals of earlier names.
        messages.clear();
        TTextureName texture = Untouched;
        EXPECT_FALSE(ReadJpegFile(name, texture)) << name;
        EXPECT_EQ(texture, Untouched) << name;
        EXPECT_EQ(messages, (std::vector<TShownMessage>{
                                {"BMP Unit", "Couldn't load JPG - \"" + name + "\""}}));
    }
}

TEST_F(JpegReaderTest, BackslashesInTheNameReachTheFileAndStayInTheMessage) {
    std::string name = WriteTestFile("slashes.jpg", HalvesJpeg(8, 8, 4, Red, Blue));
    // Every separator changes, those of the folder included, so the load succeeds only if the
    // reader maps them all back.
    std::replace(name.begin(), name.end(), '/', '\\');
    TTextureName texture = 0;
    EXPECT_TRUE(ReadJpegFile(name, texture));

    const std::string missing = "data\\textures\\no such file.jpg";
    EXPECT_FALSE(ReadJpegFile(missing, texture));
    // Exactly one message is expected, which also proves that the successful load above showed
    // none.
    EXPECT_EQ(messages, (std::vector<TShownMessage>{
                            {"BMP Unit", "Couldn't load JPG - \"" + missing + "\""}}));
}

TEST_F(JpegReaderTest, DataCutShortAfterTheHeaderStillLoads) {
    const TJpegBytes jpeg = NoiseJpeg(24, 16, false);
    // The 40 bytes count from the start-of-scan marker itself. Marker and scan header take at most
    // 16 of them, so some coded data survives, though far too little for the picture.
    const TJpegBytes cut(jpeg.begin(), jpeg.begin() + FindMarker(jpeg, 0xDA) + 40);
    TTextureName texture = Untouched;
    EXPECT_TRUE(ReadJpegFile(WriteTestFile("cut.jpg", cut), texture));
    EXPECT_NE(texture, Untouched);
    EXPECT_TRUE(messages.empty());
}

TEST_F(JpegReaderTest, DecoderErrorAfterTheHeaderIsRaisedAndUploadsNothing) {
    // A second frame header between the scans of a progressive file is fatal to the decoder.
    TJpegBytes jpeg = NoiseJpeg(24, 16, true);
    const std::size_t frame = FindMarker(jpeg, 0xC2);
    // The segment length is big-endian and counts its own two bytes but not the marker, hence the
    // extra 2. For three components it is 17, so 19 bytes are copied. A separate copy is needed
    // because a vector cannot insert a range of itself.
    const TJpegBytes frameHeader(
        jpeg.begin() + frame, jpeg.begin() + frame + 2 + (jpeg[frame + 2] << 8 | jpeg[frame + 3]));
    // Searching from 2 bytes past the first start-of-scan marker finds the second one, so the
    // decoder has accepted the header and read a scan before it meets the duplicate.
    jpeg.insert(jpeg.begin() + FindMarker(jpeg, 0xDA, FindMarker(jpeg, 0xDA) + 2),
                frameHeader.begin(), frameHeader.end());
    const std::string file = WriteTestFile("fatal.jpg", jpeg);

    // Compared after the throw to show that the failed load left the 2D binding alone.
    const GLint boundBefore = Integer(GL_TEXTURE_BINDING_2D);
    TTextureName texture = Untouched;
    EXPECT_THROW(ReadJpegFile(file, texture), EJpegDecodeError);
    EXPECT_EQ(texture, Untouched);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), boundBefore);
    EXPECT_TRUE(messages.empty());
}

TEST_F(JpegReaderTest, LoadingTwiceGivesTwoTextures) {
    const std::string file = WriteTestFile("twice.jpg", HalvesJpeg(8, 8, 4, Red, Blue));
    TTextureName first = 0;
    TTextureName second = 0;
    ASSERT_TRUE(ReadJpegFile(file, first));
    ASSERT_TRUE(ReadJpegFile(file, second));
    EXPECT_NE(first, second);
    // Checked after both loads, so the second must not have deleted the texture of the first.
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
}

} // namespace
