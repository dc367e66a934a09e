// Screenshots' files: which folder is the user's pictures folder, and new PNG files that never
// replace a file and read back as the pixels written.
#include "platform/file_read.h"
#include "platform/pictures_folder.h"
#include "platform/png_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <png.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvironmentScope {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        // Saves the value on the first Set of a name only; a second Set would otherwise record the
        // test's own value as the original.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // Copied into a string at once, since the pointer from getenv may become invalid when
            // setenv changes the variable.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // No value removes the variable, which is not the same as setting it to an empty string.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentScope() {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

private:
    // The values from before the first Set, by name; nullopt marks a variable that did not exist
    // and has to be unset again.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Gives each test a scratch folder named after the process id, so processes running side by side
// do not share one. Tests within one process reuse the same path, so the destructor has to empty
// it for the next.
class PictureFilesTest : public ::testing::Test {
protected:
    PictureFilesTest() { fs::create_directories(folder); }
    ~PictureFilesTest() override {
        std::error_code ignored;
        // Steps out of the scratch folder first, because a test may have made it the working
        // folder. The error_code overloads report failures without throwing, as an exception
        // leaving a destructor would end the process.
        fs::current_path(VORRIX_SOURCE_DIR, ignored);
        fs::remove_all(folder, ignored);
    }

    const fs::path folder =
        fs::temp_directory_path() / ("vorrix-pictures-" + std::to_string(::getpid()));
};

TEST_F(PictureFilesTest, PicturesFolderIsTheDesktopsThenPicturesInHomeThenTheWorkingFolder) {
    const fs::path home = folder / "home";
    const fs::path listed = home / "Bilder";
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" + folder.string() + "\"\n";
    fs::current_path(folder);

    // The third and the last row both expect folder, for different reasons. In the third, both
    // home folders exist, so neither the home listing nor a fallback could give that answer; in
    // the last, folder is simply the working folder.
    const struct {
        const char* what;
        std::optional<std::string> picturesDir, configHome;
        bool listedExists, picturesInHomeExists;
        fs::path expected;
    } cases[] = {
        {"named by the environment, even when missing", "/no/such/folder", std::nullopt, true, true,
         "/no/such/folder"},
        {"listed in user-dirs.dirs ($HOME form)", std::nullopt, std::nullopt, true, true, listed},
        {"listed in XDG_CONFIG_HOME's user-dirs.dirs (absolute form)", std::nullopt,
         elsewhere.string(), true, true, folder},
        {"listed but missing: Pictures in the home folder", std::nullopt, std::nullopt, false, true,
         home / "Pictures"},
        {"neither: the working folder", std::nullopt, std::nullopt, false, false, folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so the variables are back to their old values before the next
        // one starts.
        EnvironmentScope environment;
        environment.Set("HOME", home.string());
        environment.Set("XDG_PICTURES_DIR", c.picturesDir);
        environment.Set("XDG_CONFIG_HOME", c.configHome);
        // Folders made for an earlier row would still be there, so both are removed before the
        // row's own are created.
        fs::remove_all(listed);
        fs::remove_all(home / "Pictures");
        if (c.listedExists)
            fs::create_directories(listed);
        if (c.picturesInHomeExists)
            fs::create_directories(home / "Pictures");
        EXPECT_EQ(PicturesFolder(), c.expected);
    }
}

// A 3 x 2 picture: every pixel different, so a flipped or shifted row shows.
const std::vector<std::uint8_t> kPixels = {
    255, 0,  0,  0,  255, 0,  0,  0,  255, // top row
    10,  20, 30, 40, 50,  60, 70, 80, 90,
};

// Decodes a file to tightly packed RGB rows, top row first. On failure it returns an empty vector,
// which cannot equal kPixels, so the comparison reports it.
std::vector<std::uint8_t> ReadPng(const fs::path& path, std::uint32_t& width,
                                  std::uint32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Must be set between the two read calls: PNG_IMAGE_SIZE and the decoding both follow it. A 3
    // x 2 picture takes 3 * 2 * 3 = 18 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    return pixels;
}

TEST_F(PictureFilesTest, SavedPngReadsBackAsThePixelsAndNoFileIsEverReplaced) {
    const fs::path taken = folder / "shot.png";
    std::ofstream(taken) << "someone else's";
    std::ofstream(folder / "shot-2.png") << "and another";

    // shot.png and shot-2.png are taken, so the third name is the first free one. That file then
    // pushes the next save to shot-4.png, while an unused stem gets no number.
    const fs::path written = SaveNewPng(folder, "shot", 3, 2, kPixels);
    EXPECT_EQ(written, folder / "shot-3.png");
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(ReadPng(written, width, height), kPixels);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(SaveNewPng(folder, "shot", 3, 2, kPixels), folder / "shot-4.png");
    EXPECT_EQ(SaveNewPng(folder, "other", 3, 2, kPixels), folder / "other.png");

    std::ifstream in(taken);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "someone else's");
}

TEST_F(PictureFilesTest, AFolderThatCannotBeWrittenIsAnIOErrorWithTheReasonAndLeavesNoFile) {
    std::ofstream(folder / "a-file") << "not a folder";
    const struct {
        const char* what;
        fs::path into;
        const char* reason;
    } cases[] = {
        {"missing", folder / "missing", "No such file or directory"},
        {"a file, not a folder", folder / "a-file", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            SaveNewPng(c.into, "shot", 3, 2, kPixels);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            // The message names shot.png without a number: a folder that cannot be written is
            // reported at the first name, not taken for a name in use.
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write \"" + (c.into / "shot.png").string() + "\": " + c.reason);
        }
    }
    // The one entry left is a-file, so no partial picture remains and the missing folder was not
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PictureFilesTest, PixelsOfAnotherSizeAreRefusedBeforeAnyFileIsMade) {
    // 3 x 3 pixels need 27 bytes and kPixels has 18.
    EXPECT_THROW(SaveNewPng(folder, "shot", 3, 3, kPixels), std::invalid_argument);
    // Here the byte count does agree, 0 for 0 x 0, so it is the empty picture itself that is
    // refused.
    EXPECT_THROW(SaveNewPng(folder, "shot", 0, 0, {}), std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
