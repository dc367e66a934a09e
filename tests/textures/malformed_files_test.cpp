// Every file of the malformed-files folder through each of the three readers, whatever its
// name: a message and False, or one of the errors the readers raise to their caller. Never a
// texture, a crash, a read out of bounds or a hang.
#include "platform/checked_math.h"
#include "reader_fixture.h"
#include "textures/bmp_reader.h"
#include "textures/jpeg_decode.h"
#include "textures/jpeg_reader.h"
#include "textures/tga_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

namespace {

using TReader = bool (*)(const std::string&, TTextureName&);

struct TNamedReader {
    const char* name;
    TReader read;
};

// Test listings name the reader rather than dump its bytes.
void PrintTo(const TNamedReader& reader, std::ostream* out) {
    *out << reader.name;
}

std::vector<std::string> MalformedFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(VORRIX_MALFORMED_DIR))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class MalformedFile : public ReaderFixture,
                      public testing::TestWithParam<std::tuple<std::string, TNamedReader>> {};

TEST_P(MalformedFile, GivesAMessageAndFalseOrARaisedError) {
    const auto& [file, reader] = GetParam();
    const std::string path = std::string(VORRIX_MALFORMED_DIR) + "/" + file;
    constexpr TTextureName Untouched = 777;
    TTextureName texture = Untouched;
    try {
        EXPECT_FALSE(reader.read(path, texture));
        EXPECT_EQ(messages.size(), 1u);
    } catch (const EIntOverflow&) {
    } catch (const ERangeError&) {
    } catch (const EInOutError&) {
    } catch (const EJpegDecodeError&) {
    }
    EXPECT_EQ(texture, Untouched);
    EXPECT_FALSE(glIsTexture(1));
}

INSTANTIATE_TEST_SUITE_P(Folder, MalformedFile,
                         testing::Combine(testing::ValuesIn(MalformedFiles()),
                                          testing::Values(TNamedReader{"bmp", ReadBitmapFile},
                                                          TNamedReader{"jpeg", ReadJpegFile},
                                                          TNamedReader{"tga", ReadTargaFile})),
                         [](const auto& info) {
                             std::string name =
                                 std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

} // namespace
