// Files no reader may read: a FIFO (opening it the usual way waits for a writer for ever) and a
// good image grown past the size cap with a hole (it costs no disk). Each reader, reached by its
// ending, refuses both without reading them, in its own words.
#include "image_file_bytes.h"
#include "jpeg_test_images.h"
#include "platform/file_read.h"
#include "reader_fixture.h"
#include "textures/decoded_image.h"
#include "textures/texture_loader.h"

#include <gtest/gtest.h>

namespace {

constexpr TTextureName Untouched = 4242;

struct TReaderRow {
    const char* ending;           // picks the reader
    TBytes good;                  // an image the reader loads
    TShownMessage refusal;        // "<name>" stands for the name as passed
    bool oversizedRaises = false; // the I/O error instead of the message
};

void PrintTo(const TReaderRow& row, std::ostream* out) {
    *out << row.ending;
}

std::vector<TShownMessage> Refusal(TShownMessage message, const std::string& name) {
    message.Text.replace(message.Text.find("<name>"), 6, name);
    return {message};
}

class OddFilesTest : public ReaderFixture, public testing::TestWithParam<TReaderRow> {};

TEST_P(OddFilesTest, AFifoAndAFileOverTheCapAreRefusedUnread) {
    const TReaderRow& row = GetParam();
    const std::string fifo = MakeTestFifo(std::string("fifo") + row.ending);
    const std::string oversized =
        WriteSparseTestFile(std::string("over_cap") + row.ending, row.good, MaxImageFileBytes + 1);
    const std::uint64_t readBefore = BytesReadByProcess();

    TTextureName texture = Untouched;
    EXPECT_FALSE(LoadTextureFile(fifo, texture));
    EXPECT_EQ(messages, Refusal(row.refusal, fifo));
    messages.clear();
    if (row.oversizedRaises) {
        try {
            LoadTextureFile(oversized, texture);
            ADD_FAILURE() << "no error raised";
        } catch (const EInOutError& error) {
            EXPECT_NE(std::string(error.what()).find(oversized), std::string::npos) << error.what();
        }
        EXPECT_TRUE(messages.empty());
    } else {
        EXPECT_FALSE(LoadTextureFile(oversized, texture));
        EXPECT_EQ(messages, Refusal(row.refusal, oversized));
    }
    EXPECT_LT(BytesReadByProcess() - readBefore, MaxImageFileBytes / 16) << "a file was read";
    EXPECT_EQ(texture, Untouched);

    // The same bytes at their own size load: the size alone was refused.
    EXPECT_TRUE(
        LoadTextureFile(WriteTestFile(std::string("good") + row.ending, row.good), texture));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, OddFilesTest,
    testing::Values(TReaderRow{".bmp",
                               BuildBmp({.Width = 2, .Height = 2}, BmpRows(2, 2, 3, DistinctPixel)),
                               {"BMP Unit", "Error opening <name>"}},
                    TReaderRow{".jpg",
                               HalvesJpeg(8, 8, 4, {200, 0, 0}, {0, 0, 200}),
                               {"BMP Unit", "Couldn't load JPG - \"<name>\""}},
                    TReaderRow{".tga",
                               BuildTga({.Width = 2, .Height = 2}, TBytes(12, 0x80)),
                               {"TGA Texture", "File not found  - <name>"},
                               true}),
    [](const auto& info) { return std::string(info.param.ending + 1); });

} // namespace
