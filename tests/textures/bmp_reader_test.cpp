// The BMP reader in a real GL context: texels through glGetTexImage, messages through the sink.
#include "image_file_bytes.h"
#include "platform/checked_math.h"
#include "reader_fixture.h"
#include "texture_probe.h"
#include "textures/bmp_reader.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Writes BMP files to disk, loads them with ReadBitmapFile in a GL context and checks the return
// value, the texture name, the GL state and the messages shown. A load that works returns true
// without a message; a refused file returns false with exactly one message; a size error is
// thrown. The texture variable starts as 777 in most tests, so a name the reader stored can be
// told from one it left alone.
constexpr TTextureName Untouched = 777;

struct TBitmapFile {
    const char* name;
    TBmpFields fields;
    int bytesPerPixel; // as stored
    std::size_t gap;   // bytes between the colour table and the pixels
};

class BitmapLoads : public ReaderFixture, public testing::TestWithParam<TBitmapFile> {};

TEST_P(BitmapLoads, AsAnRgbTextureWithTheFilesPixels) {
    const TBitmapFile& c = GetParam();
    TBytes data(c.gap, 0xEE);
    const TBytes rows = BmpRows(c.fields.Width, c.fields.Height, c.bytesPerPixel, DistinctPixel);
    data.insert(data.end(), rows.begin(), rows.end());
    // The case name doubles as the file name, so names must be unique within the suite and fit for
    // a path.
    const std::string path = WriteTestFile(std::string(c.name) + ".bmp", BuildBmp(c.fields, data));

    TTextureName texture = Untouched;
    ASSERT_TRUE(ReadBitmapFile(path, texture));
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(texture, Untouched);
    // The reader leaves the new texture bound, and the level queries below depend on that.
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), c.fields.Width);
    // Texel (0, 0) is the first stored pixel, the bottom-left one.
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_2D),
              WithOpaqueAlpha(ExpectedPixels(c.fields.Width, c.fields.Height, 3, DistinctPixel)));
}

// Each side is a power of two. A builder that rescales other sizes, as GLU's mipmap builder may,
// leaves these alone, so texels can be compared one for one.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapLoads,
    testing::Values(
        TBitmapFile{"size_given_64x64", {.Width = 64, .Height = 64, .SizeImage = 12288}, 3, 0},
        TBitmapFile{"size_zero_64x64", {.Width = 64, .Height = 64}, 3, 0},
        TBitmapFile{"colour_table", {.Width = 8, .Height = 8, .ColoursUsed = 6}, 3, 0},
        TBitmapFile{"no_signature", {.Width = 4, .Height = 4, .Signature = {'P', 'K'}}, 3, 0},
        // 2 x 3 bytes a row, padded to 8 in the file.
        TBitmapFile{"padded_rows", {.Width = 2, .Height = 4}, 3, 0},
        TBitmapFile{"info_header_124_with_gap",
                    {.Width = 4, .Height = 4, .InfoSize = 124, .OffBits = 14 + 124 + 16},
                    3,
                    16},
        TBitmapFile{"bits_32", {.Width = 4, .Height = 2, .BitCount = 32}, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ReaderFixture is mixed in beside the gtest base, since TEST_F needs a testing::Test where the
// suites with cases need a TestWithParam.
class BitmapReader : public ReaderFixture, public testing::Test {};

// A height of 1 selects the 1D target, so both the binding and the texels are read from
// GL_TEXTURE_1D.
TEST_F(BitmapReader, SingleRowBecomesA1DTexture) {
    const std::string path = WriteTestFile(
        "row.bmp", BuildBmp({.Width = 4, .Height = 1}, BmpRows(4, 1, 3, DistinctPixel)));
    TTextureName texture = 0;
    ASSERT_TRUE(ReadBitmapFile(path, texture));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(texture));
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_1D),
              WithOpaqueAlpha(ExpectedPixels(4, 1, 3, DistinctPixel)));
}

// True does not mean there is something to draw: the caller gets a nonzero name, but nothing is
// bound to the 2D target and texturing stays off for both targets.
TEST_F(BitmapReader, HeightZeroGivesANameWithoutAnImage) {
    const std::string path = WriteTestFile("empty.bmp", BuildBmp({.Width = 4, .Height = 0}, {}));
    TTextureName texture = Untouched;
    ASSERT_TRUE(ReadBitmapFile(path, texture));
    EXPECT_NE(texture, Untouched);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_TRUE(messages.empty());
}

// On a POSIX system a backslash is an ordinary character in a file name, so this path opens only
// if the reader turns it into slashes first.
TEST_F(BitmapReader, BackslashesInTheNameReachTheFile) {
    const std::string path = WriteTestFile(
        "slashes.bmp", BuildBmp({.Width = 2, .Height = 2}, BmpRows(2, 2, 3, DistinctPixel)));
    std::string windowsStyle = path;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    TTextureName texture = 0;
    EXPECT_TRUE(ReadBitmapFile(windowsStyle, texture));
    EXPECT_TRUE(messages.empty());
}

TEST_F(BitmapReader, SizeErrorsAreRaisedWithTheTextureUntouched) {
    const TBytes rows = BmpRows(4, 4, 3, DistinctPixel);
    const std::string topDown =
        WriteTestFile("top_down.bmp", BuildBmp({.Width = 4, .Height = -4, .SizeImage = 48}, rows));
    // 40000 x 40000 x 3 is 4.8e9 bytes, beyond 32 bits. The file holds only 48 of them, but the
    // overflow is expected to be reported before the shortage.
    const std::string overflowing =
        WriteTestFile("overflow.bmp", BuildBmp({.Width = 40000, .Height = 40000}, rows));
    TTextureName texture = Untouched;
    EXPECT_THROW(ReadBitmapFile(topDown, texture), ERangeError);
    EXPECT_THROW(ReadBitmapFile(overflowing, texture), EIntOverflow);
    EXPECT_EQ(texture, Untouched);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(glIsTexture(1));
}

struct TRefusedBitmap {
    const char* name;
    TBytes file; // empty: the name is not a file
    std::string text;
};

class BitmapRefused : public ReaderFixture, public testing::TestWithParam<TRefusedBitmap> {};

TEST_P(BitmapRefused, WithAMessageAndFalse) {
    const TRefusedBitmap& c = GetParam();
    // The backslash in the missing name checks the message too: it must quote the path as the
    // caller spelled it, not as converted for opening.
    const std::string path =
        c.file.empty() ? (std::filesystem::temp_directory_path() / "vorrix\\missing.bmp").string()
                       : WriteTestFile(std::string(c.name) + ".bmp", c.file);
    TTextureName texture = Untouched;
    EXPECT_FALSE(ReadBitmapFile(path, texture));
    EXPECT_EQ(texture, Untouched);
    // The path is known only at run time, so the table holds just the start of this text and the
    // path is added here. The other texts are compared as they stand.
    const std::string text = c.text == "Error opening " ? c.text + path : c.text;
    EXPECT_EQ(messages, (std::vector<TShownMessage>{{"BMP Unit", text}}));
    EXPECT_FALSE(glIsTexture(1)); // nothing was created
}

// The header keeps announcing the full size after the cut.
TBytes Cut(TBytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

const TBytes Rows4x4 = BmpRows(4, 4, 3, DistinctPixel);

// A cut to 30 ends inside the information header, which runs from 14 to 54. With four colours the
// table would run from 54 to 70, so a cut to 54 removes all of it. 54 + 47 leaves out the last of
// the 48 pixel bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BitmapRefused,
    testing::Values(
        TRefusedBitmap{"missing", {}, "Error opening "},
        TRefusedBitmap{"shorter_than_headers",
                       Cut(BuildBmp({.Width = 4, .Height = 4}, Rows4x4), 30),
                       "Error reading bitmap header"},
        TRefusedBitmap{"palette_announced_not_there",
                       Cut(BuildBmp({.Width = 4, .Height = 4, .ColoursUsed = 4}, {}), 54),
                       "Error reading palette"},
        TRefusedBitmap{"ends_in_pixel_data",
                       Cut(BuildBmp({.Width = 4, .Height = 4}, Rows4x4), 54 + 47),
                       "Error reading bitmap data"},
        TRefusedBitmap{"bits_8", BuildBmp({.Width = 4, .Height = 4, .BitCount = 8}, Rows4x4),
                       "Unsupported bitmap: only uncompressed 24- and 32-bit bitmaps can be read"},
        TRefusedBitmap{"size_image_too_small",
                       BuildBmp({.Width = 4, .Height = 4, .SizeImage = 16}, Rows4x4),
                       "Error reading bitmap data: the image size in the header is too small "
                       "for the image"}),
    [](const auto& info) { return std::string(info.param.name); });

// On Linux a directory can be opened for reading and only the read fails. The reader must still
// report it as a file that cannot be opened, not as a short header.
TEST_F(BitmapReader, ADirectoryCannotBeOpened) {
    const std::string folder = std::filesystem::path(WriteTestFile("x.bmp", {})).parent_path();
    TTextureName texture = Untouched;
    EXPECT_FALSE(ReadBitmapFile(folder, texture));
    EXPECT_EQ(messages, (std::vector<TShownMessage>{{"BMP Unit", "Error opening " + folder}}));
}

} // namespace
