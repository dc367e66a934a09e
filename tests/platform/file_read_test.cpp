// Reading whole files: regular files only, a size cap judged before reading, names mapped from
// backslashes, and errors that say what failed.
#include "platform/file_read.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ReadWholeFileTest : public ::testing::Test {
protected:
    ReadWholeFileTest() { fs::create_directories(folder); }
    ~ReadWholeFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    const fs::path folder =
        fs::temp_directory_path() / ("vorrix-file-read-" + std::to_string(::getpid()));
};

TEST_F(ReadWholeFileTest, ReadsARegularFileUpToTheCapAndMapsBackslashes) {
    const std::string path = Write("ten.bin", "0123456789");
    EXPECT_EQ(ReadWholeFile(path, 10),
              (std::vector<std::uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_TRUE(ReadWholeFile(Write("empty.bin", ""), 0).empty());
    std::string windowsStyle = path;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    EXPECT_EQ(ReadWholeFile(windowsStyle, 10).size(), 10u);
}

TEST_F(ReadWholeFileTest, AFileOverTheCapIsAnIOErrorNamingIt) {
    const std::string path = Write("ten.bin", "0123456789");
    try {
        ReadWholeFile(path, 9);
        FAIL() << "no error raised";
    } catch (const EFileNotFound& error) {
        FAIL() << "an existing file reported missing: " << error.what();
    } catch (const EInOutError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find('"' + path + '"'), std::string::npos) << text;
        EXPECT_NE(text.find("10 bytes"), std::string::npos) << text;
    }
}

TEST_F(ReadWholeFileTest, WhatIsNoRegularFileIsNotFound) {
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder / "folder");
    const std::string names[] = {(folder / "missing").string(), (folder / "folder").string(), fifo,
                                 "/dev/null", (folder / "missing" / "below").string()};
    for (const std::string& name : names) {
        try {
            ReadWholeFile(name, 1000);
            ADD_FAILURE() << name << ": no error raised";
        } catch (const EFileNotFound& error) {
            EXPECT_EQ(std::string(error.what()), "No file \"" + name + '"');
        }
    }
}

TEST_F(ReadWholeFileTest, AFileThatCannotBeOpenedIsAnIOErrorWithTheReason) {
    const std::string path = Write("locked.bin", "secret");
    ::chmod(path.c_str(), 0);
    if (std::ifstream(path).is_open())
        GTEST_SKIP() << "this user reads any file (root)";
    try {
        ReadWholeFile(path, 100);
        FAIL() << "no error raised";
    } catch (const EFileNotFound& error) {
        FAIL() << "an existing file reported missing: " << error.what();
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open \"" + path + "\": Permission denied");
    }
}

} // namespace
