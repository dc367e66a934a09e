// The TGA reader in a real GL context: texels through glGetTexImage, messages through the sink.
#include "image_file_bytes.h"
#include "platform/checked_math.h"
#include "reader_fixture.h"
#include "texture_probe.h"
#include "textures/tga_reader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes TGA files to disk, loads them with ReadTargaFile and checks the outcome in GL, in the
// messages shown and in the texture variable. A load ends in one of three ways: true with a new
// texture name, false with one message, or an exception without a message for a short header or an
// overflowing size. The variable starts at this arbitrary value, so the tests can tell that a
// failed load left it alone and that a successful one wrote to it.
constexpr TTextureName Untouched = 777;
// The image type whose pixels come in packets: a header byte, then one value to repeat when its
// high bit is set, or that many separate values when it is clear.
constexpr std::uint8_t RunLength = 10;

// The sizes in the table are powers of two, so no rescaling blurs the texels and they can be
// compared exactly. Heights are at least 2, because a single row would become a 1D texture and the
// test reads the 2D one.
struct TTargaFile {
    const char* name;
    TTgaFields fields;
    TBytes data;
    TBytes texels; // RGBA as GL gives them back, bottom row first
};

// ReaderFixture is a separate base beside the gtest one, so the same set-up serves parameterised
// and plain tests.
class TargaLoads : public ReaderFixture, public testing::TestWithParam<TTargaFile> {};

TEST_P(TargaLoads, WithTheExpectedTexels) {
    const TTargaFile& c = GetParam();
    const std::string path =
        WriteTestFile(std::string(c.name) + ".tga", BuildTga(c.fields, c.data));
    TTextureName texture = Untouched;
    ASSERT_TRUE(ReadTargaFile(path, texture));
    EXPECT_TRUE(messages.empty());
    // The reader leaves its texture bound, and the two checks below depend on that: they ask about
    // the bound texture, not about a name.
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    // Read-back as RGBA gives alpha 255 for a texture without alpha, so the texels alone cannot
    // tell RGB8 from an opaque RGBA8.
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT),
              c.fields.Depth == 32 ? GL_RGBA8 : GL_RGB8);
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_2D), c.texels);
}

TBytes Repeat(const TBytes& unit, int times) {
    TBytes bytes;
    for (int i = 0; i < times; ++i)
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

// In run_0x83_with_alpha the run fills the bottom row with 3, 2, 1, 4, and header 0x03 announces
// four raw values for the upper row, the first being 5, 6, 7, 8 turned into 7, 6, 5, 8. The 6-byte
// rows of top_down_upright also show that rows are uploaded packed: with padding to 8 bytes the
// upper row would start two bytes late and come out green instead of red.
INSTANTIATE_TEST_SUITE_P(
    Files, TargaLoads,
    testing::Values(TTargaFile{"uncompressed_red",
                               {.Width = 4, .Height = 2},
                               Repeat({0, 0, 255}, 8),
                               Repeat({255, 0, 0, 255}, 8)},
                    TTargaFile{"uncompressed_32_keeps_alpha",
                               {.Width = 2, .Height = 2, .Depth = 32},
                               Repeat({10, 20, 30, 40}, 4),
                               Repeat({30, 20, 10, 40}, 4)},
                    // Four pixels from one run, then a raw packet of four that starts 5 bytes on.
                    TTargaFile{"run_0x83_with_alpha",
                               {.ImageType = RunLength, .Width = 4, .Height = 2, .Depth = 32},
                               {0x83, 1,  2,  3,  4,  0x03, 5,  6,  7,  8,  9,
                                10,   11, 12, 13, 14, 15,   16, 17, 18, 19, 20},
                               {3, 2, 1, 4, 3,  2,  1, 4,  3,  2,  1,  4,  3,  2,  1,  4,
                                7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16, 19, 18, 17, 20}},
                    TTargaFile{"single_run_2x2",
                               {.ImageType = RunLength, .Width = 2, .Height = 2},
                               {0x83, 0, 128, 255},
                               Repeat({255, 128, 0, 255}, 4)},
                    // The upper row is stored first; the texture still has it on top.
                    TTargaFile{"top_down_upright",
                               {.Width = 2, .Height = 2, .Descriptor = 0x20},
                               {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0},
                               {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255}},
                    TTargaFile{"image_id_skipped",
                               {.ImageType = RunLength, .Width = 2, .Height = 2, .IdLength = 9},
                               {0x83, 0, 255, 0},
                               Repeat({0, 255, 0, 255}, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

class TargaReader : public ReaderFixture, public testing::Test {};

TEST_F(TargaReader, WidthOrHeightZeroGivesANameWithoutAnImage) {
    // The second file is run-length with no packets at all; as zero pixels are wanted, this is not
    // a truncated file.
    for (const TTgaFields fields : {TTgaFields{.Width = 0, .Height = 0},
                                    TTgaFields{.ImageType = RunLength, .Width = 3, .Height = 0}}) {
        // Set anew for each file, so the name from the first load cannot pass for a result of the
        // second.
        TTextureName texture = Untouched;
        ASSERT_TRUE(ReadTargaFile(WriteTestFile("empty.tga", BuildTga(fields, {})), texture));
        EXPECT_NE(texture, Untouched);
        EXPECT_NE(texture, 0u);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TargaReader, SingleRowBecomesA1DTexture) {
    const std::string path =
        WriteTestFile("row.tga", BuildTga({.Width = 2, .Height = 1}, {1, 2, 3, 4, 5, 6}));
    TTextureName texture = 0;
    ASSERT_TRUE(ReadTargaFile(path, texture));
    // The 2D binding used elsewhere would not show this texture, as an image of height 1 goes to
    // the 1D target.
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(texture));
    EXPECT_EQ(ReadBoundTexture(GL_TEXTURE_1D), (TBytes{3, 2, 1, 255, 6, 5, 4, 255}));
}

// Write access is impossible even for root: the file is made immutable where the file system
// allows it, read-only by its mode otherwise.
class TReadOnlyFile {
public:
    // The mode is set first, since an immutable file no longer accepts a change of mode. Root
    // ignores the mode, hence the extra flag for it.
    explicit TReadOnlyFile(const std::string& path) : path_(path) {
        ::chmod(path.c_str(), 0444);
        if (::geteuid() == 0)
            immutable_ = SetFlags(FS_IMMUTABLE_FL);
    }
    // The flag outlives the process, and while it is set the file can be neither rewritten nor
    // deleted, not even by root.
    ~TReadOnlyFile() {
        if (immutable_)
            SetFlags(0);
    }
    // A copy's destructor would lift the flag while the other object still relies on it.
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

private:
    // Replaces the file's whole set of flags, so 0 clears every settable one. Opening for reading
    // is enough for the ioctl, which is why it still works once the file is protected. Returns
    // false where the file system or the process's rights do not allow the change.
    bool SetFlags(int flags) const {
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (!file)
            return false;
        const bool set = ::ioctl(fileno(file), FS_IOC_SETFLAGS, &flags) == 0;
        std::fclose(file);
        return set;
    }

    std::string path_;
    bool immutable_ = false;
};

TEST_F(TargaReader, ReadOnlyFileLoads) {
    const std::string path =
        WriteTestFile("read_only.tga", BuildTga({.Width = 2, .Height = 2}, Repeat({0, 0, 255}, 4)));
    const TReadOnlyFile readOnly(path);
    // Probes whether the protection took hold. Append mode leaves the contents intact if the open
    // succeeds, but then the load would prove nothing about read-only files.
    if (std::ofstream(path, std::ios::app).is_open())
        GTEST_SKIP() << "this file system lets root write to any file";
    TTextureName texture = Untouched;
    EXPECT_TRUE(ReadTargaFile(path, texture));
    EXPECT_NE(texture, Untouched);
    EXPECT_TRUE(messages.empty());
}

// One byte less than a header is an I/O error to the reader, not a refusal with a message; the
// error text must name the file.
TEST_F(TargaReader, HeaderShorterThan18BytesRaisesAnIOError) {
    const std::string path = WriteTestFile("short.tga", TBytes(17, 0));
    TTextureName texture = Untouched;
    try {
        ReadTargaFile(path, texture);
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_EQ(texture, Untouched);
    EXPECT_TRUE(messages.empty());
}

// At depth 16 the data would take 65535 x 65535 x 2 = 8,589,672,450 bytes. The depth would be
// refused with a message, but the overflow comes first and passes through the reader as an
// exception.
TEST_F(TargaReader, OverflowingDataSizeIsRaised) {
    const std::string path =
        WriteTestFile("huge.tga", BuildTga({.Width = 65535, .Height = 65535, .Depth = 16}, {}));
    TTextureName texture = Untouched;
    EXPECT_THROW(ReadTargaFile(path, texture), EIntOverflow);
    EXPECT_EQ(texture, Untouched);
    EXPECT_TRUE(messages.empty());
}

struct TRefusedTarga {
    const char* name;
    TBytes file; // empty: the name is not a file
    std::string caption;
    std::string before; // the text is before + the name + after
    std::string after;
};

class TargaRefused : public ReaderFixture, public testing::TestWithParam<TRefusedTarga> {};

TEST_P(TargaRefused, WithAMessageAndFalse) {
    const TRefusedTarga& c = GetParam();
    // On Linux a backslash is an ordinary character, so this is one odd file name directly in the
    // temporary folder, not a path into a subfolder.
    const std::string path =
        c.file.empty() ? (std::filesystem::temp_directory_path() / "vorrix\\no.tga").string()
                       : WriteTestFile(std::string(c.name) + ".tga", c.file);
    TTextureName texture = Untouched;
    EXPECT_FALSE(ReadTargaFile(path, texture));
    EXPECT_EQ(texture, Untouched);
    // Comparing the whole list also rules out a second message.
    EXPECT_EQ(messages, (std::vector<TShownMessage>{{c.caption, c.before + path + c.after}}));
    // Relies on a context that starts without textures and gives out 1 as its first name.
    EXPECT_FALSE(glIsTexture(1)); // nothing was created
}

TBytes Header(std::uint8_t type, std::uint8_t colourMap, std::uint8_t depth) {
    return BuildTga(
        {.ImageType = type, .ColourMapType = colourMap, .Width = 1, .Height = 1, .Depth = depth},
        {0, 0, 0, 0});
}

const std::string Error = "TGA File Error";
const std::string Load = "Couldn't load \"";
// Differs from DepthText only in its wording, "32bit TGA" against "32 bit TGA files", and that
// tells a refused type from a refused depth.
const std::string TypeText = "\". Only 24 and 32bit TGA supported.";
const std::string MapText = "\". Colormapped TGA files not supported.";
const std::string DepthText = "\". Only 24 and 32 bit TGA files supported.";

// Both truncated files lack very little: uncompressed_short has 11 of its 12 bytes, and in
// run_length_ends_early 0x82 yields three of the four pixels. They share one text, whereas a
// missing file has a caption of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, TargaRefused,
    testing::Values(
        TRefusedTarga{"missing", {}, "TGA Texture", "File not found  - ", ""},
        TRefusedTarga{"type_1", Header(1, 0, 24), Error, Load, TypeText},
        TRefusedTarga{"type_9", Header(9, 0, 24), Error, Load, TypeText},
        TRefusedTarga{"type_3", Header(3, 0, 24), Error, Load, TypeText},
        TRefusedTarga{"type_11", Header(11, 0, 24), Error, Load, TypeText},
        TRefusedTarga{"colour_map_on_type_2", Header(2, 1, 24), Error, Load, MapText},
        TRefusedTarga{"depth_16", Header(2, 0, 16), Error, Load, DepthText},
        TRefusedTarga{"depth_40", Header(2, 0, 40), Error, Load, DepthText},
        TRefusedTarga{"depth_28", Header(10, 0, 28), Error, Load, DepthText},
        TRefusedTarga{"uncompressed_short", BuildTga({.Width = 2, .Height = 2}, TBytes(11, 0)),
                      Error, "Couldn't read file \"", "\"."},
        TRefusedTarga{"run_length_ends_early",
                      BuildTga({.ImageType = RunLength, .Width = 2, .Height = 2}, {0x82, 1, 2, 3}),
                      Error, "Couldn't read file \"", "\"."}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder exists, so a test for mere existence would let it through; it must be reported just
// like a missing file.
TEST_F(TargaReader, ADirectoryIsNotAFile) {
    const std::string folder = std::filesystem::path(WriteTestFile("x.tga", {})).parent_path();
    TTextureName texture = Untouched;
    EXPECT_FALSE(ReadTargaFile(folder, texture));
    EXPECT_EQ(messages,
              (std::vector<TShownMessage>{{"TGA Texture", "File not found  - " + folder}}));
}

} // namespace
