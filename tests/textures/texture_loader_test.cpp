// Which reader a file name reaches, seen through what the readers do: a texture for a JPEG,
// each reader's own message for a missing file, nothing at all for other names.
#include "image_file_bytes.h"
#include "jpeg_test_images.h"
#include "reader_fixture.h"
#include "textures/texture_loader.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr TTextureName Untouched = 4242;

struct TChoice {
    std::string name;                    // as passed; "<dir>/" stands for the test folder
    bool loads;                          // the JPEG reader took the file and made a texture
    std::vector<TShownMessage> messages; // "<name>" stands for the name as passed
};

void PrintTo(const TChoice& choice, std::ostream* out) {
    *out << '"' << choice.name << '"';
}

class ReaderChoiceTest : public ReaderFixture, public testing::TestWithParam<TChoice> {};

TEST_P(ReaderChoiceTest, EndingPicksTheReader) {
    // Every name below that exists holds a valid JPEG: a reader that should not have been
    // called would show up as a loaded texture.
    const TJpegBytes jpeg = HalvesJpeg(8, 8, 4, {200, 0, 0}, {0, 0, 200});
    const std::string folder =
        std::filesystem::path(WriteTestFile("pic.jpg", jpeg)).parent_path().string() + "/";
    for (const char* existing : {"PIC.JPG", "a.bmp.jpg", "Mixed.JpG", "x.jpeg", "x.jpg ", "x.png"})
        WriteTestFile(existing, jpeg);

    std::string name = GetParam().name;
    if (name.starts_with("<dir>/"))
        name = folder + name.substr(6);
    std::vector<TShownMessage> expected = GetParam().messages;
    for (TShownMessage& m : expected)
        if (const auto at = m.Text.find("<name>"); at != std::string::npos)
            m.Text.replace(at, 6, name);

    TTextureName texture = Untouched;
    EXPECT_EQ(LoadTextureFile(name, texture), GetParam().loads);
    EXPECT_EQ(messages, expected);
    if (GetParam().loads)
        EXPECT_TRUE(glIsTexture(texture));
    else
        EXPECT_EQ(texture, Untouched);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReaderChoiceTest,
    testing::Values(
        TChoice{"<dir>/pic.jpg", true, {}}, TChoice{"<dir>/PIC.JPG", true, {}},
        TChoice{"<dir>/Mixed.JpG", true, {}}, TChoice{"<dir>/a.bmp.jpg", true, {}},
        TChoice{"<dir>/x.jpeg", false, {}}, TChoice{"<dir>/x.jpg ", false, {}},
        TChoice{"<dir>/x.png", false, {}}, TChoice{"jpg", false, {}}, TChoice{"abc", false, {}},
        TChoice{"", false, {}}, TChoice{".bmp", false, {{"BMP Unit", "Error opening <name>"}}},
        TChoice{"<dir>/none.BMP", false, {{"BMP Unit", "Error opening <name>"}}},
        TChoice{"<dir>/none.Tga", false, {{"TGA Texture", "File not found  - <name>"}}},
        TChoice{"<dir>/none.jpg", false, {{"BMP Unit", "Couldn't load JPG - \"<name>\""}}}));

} // namespace
