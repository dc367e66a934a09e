// Screenshots' files: which folder is the user's pictures folder, and new PNG files that never
// replace a file and read back as the pixels written.
#include "platform/file_read.h"
#include "platform/new_file.h"
#include "platform/pictures_folder.h"
#include "platform/png_file.h"

#include <algorithm>
#include <csignal>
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvironmentScope {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        // Only the value from before the first Set of a name is kept, so setting it twice still
        // restores the original. std::nullopt records a variable that was not set, which is not
        // the same as an empty one.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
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
    std::map<std::string, std::optional<std::string>> saved_;
};

class PictureFilesTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so folder already has its value although it is
    // declared further down.
    PictureFilesTest() { fs::create_directories(folder); }
    ~PictureFilesTest() override {
        std::error_code ignored;
        // A test may have made folder the working folder, so the process steps out of it before it
        // is removed. Errors go into ignored because a destructor must not throw them.
        fs::current_path(VORRIX_SOURCE_DIR, ignored);
        fs::remove_all(folder, ignored);
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process share the name one after another, each starting empty because the
    // destructor removed the folder.
    const fs::path folder =
        fs::temp_directory_path() / ("vorrix-pictures-" + std::to_string(::getpid()));
};

TEST_F(PictureFilesTest, PicturesFolderIsTheDesktopsMadeWhenItsParentIsThereElseTheNextPlace) {
    const fs::path home = folder / "home";
    fs::create_directories(home / ".config");
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(folder / "a-file") << "not a folder";
    // The working folder is the last resort in the table below, so it has to be a known one. It
    // also means that the relative "Shots" would land in an existing parent if it were accepted,
    // so that row shows that relative paths are passed over.
    fs::current_path(folder);

    // Nothing ever creates a folder called "no", so each path below it has a missing parent. In
    // the third row, for example, "no/Shots" is given up, the listed "$HOME/Bilder" becomes home /
    // "Bilder", and as home exists that folder is made: made is true.
    const struct {
        const char* what;
        std::optional<std::string> picturesDir; // the environment's
        std::optional<std::string> listed;      // user-dirs.dirs's line, in ~/.config
        std::optional<std::string> configHome;  // XDG_CONFIG_HOME, holding "/<folder>/elsewhere"
        bool picturesInHomeExists;
        fs::path expected;
        bool made; // expected did not exist before
    } cases[] = {
        {"named by the environment", (elsewhere).string(), "$HOME/Bilder", std::nullopt, true,
         elsewhere, false},
        {"named by the environment, missing: made in its parent", (folder / "Shots").string(),
         "$HOME/Bilder", std::nullopt, true, folder / "Shots", true},
        {"named by the environment, parent missing: the listed one, made",
         (folder / "no" / "Shots").string(), "$HOME/Bilder", std::nullopt, true, home / "Bilder",
         true},
        {"named by the environment, a file: the listed one", (folder / "a-file").string(),
         "$HOME/Bilder", std::nullopt, true, home / "Bilder", true},
        {"named by the environment, relative: the listed one", "Shots", "$HOME/Bilder",
         std::nullopt, true, home / "Bilder", true},
        {"listed in XDG_CONFIG_HOME's user-dirs.dirs (absolute form)", std::nullopt, std::nullopt,
         elsewhere.string(), true, folder, false},
        {"listed, parent missing: Pictures in the home folder", std::nullopt, "$HOME/no/Bilder",
         std::nullopt, true, home / "Pictures", false},
        {"nothing named, no Pictures: the working folder", std::nullopt, std::nullopt, std::nullopt,
         false, folder, false},
        {"everything missing: the working folder", (folder / "no" / "a").string(),
         "$HOME/no/Bilder", std::nullopt, false, folder, false},
    };
    // Only the row that sets XDG_CONFIG_HOME to elsewhere reads this list. That row also has a
    // Pictures folder in the home folder, so getting folder as the answer proves that the list was
    // used and not the fallback.
    std::ofstream(elsewhere / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" + folder.string() + "\"\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so its destructor puts the environment back before the next
        // row. Passing std::nullopt also clears what the machine running the tests has set.
        EnvironmentScope environment;
        environment.Set("HOME", home.string());
        environment.Set("XDG_PICTURES_DIR", c.picturesDir);
        environment.Set("XDG_CONFIG_HOME", c.configHome);
        // The stream is a temporary: the file is closed at the end of this statement, before
        // PicturesFolder is called. It replaces the list of the previous row, and its first two
        // lines are ones the search has to skip.
        std::ofstream(home / ".config" / "user-dirs.dirs")
            << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            << (c.listed ? "XDG_PICTURES_DIR=\"" + *c.listed + "\"\n" : "");
        // Folders made by an earlier row would make existed true and spoil the check of made.
        for (const fs::path& made : {home / "Bilder", home / "Pictures", folder / "Shots"})
            fs::remove_all(made);
        if (c.picturesInHomeExists)
            fs::create_directories(home / "Pictures");
        // Taken before the call, since afterwards a folder just made looks like one that was
        // there.
        const bool existed = fs::exists(c.expected);
        EXPECT_EQ(PicturesFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(!existed, c.made);
        // Only the last part of a path may be made: a missing parent stays missing, even in rows
        // where the path below it was tried first.
        EXPECT_FALSE(fs::exists(folder / "no"));
        EXPECT_FALSE(fs::exists(home / "no"));
    }
}

TEST_F(PictureFilesTest, OtherKindsOfFolderFollowTheSameRuleUnderTheirOwnNames) {
    const fs::path home = folder / "home";
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n";
    EnvironmentScope environment;
    environment.Set("HOME", home.string());
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    // A place that could be made, since its parent exists. If the videos lookup used the pictures'
    // variable, "Shots" would appear and the last check would fail.
    environment.Set("XDG_PICTURES_DIR", (folder / "Shots").string());
    environment.Set("XDG_VIDEOS_DIR", std::nullopt);
    // The last string is the folder looked for in the home folder when neither the environment nor
    // the list names one, as the second half of the test shows.
    const TUserFolderKind videos{"XDG_VIDEOS_DIR", "XDG_VIDEOS_DIR", "Videos"};
    EXPECT_EQ(UserFolder(videos), home / "Filme");
    fs::remove_all(home / "Filme");
    // The list now has an entry for pictures only, which must not stand in for the missing videos
    // entry.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    fs::create_directories(home / "Videos");
    EXPECT_EQ(UserFolder(videos), home / "Videos");
    EXPECT_FALSE(fs::exists(folder / "Shots"));
}

// A 3 x 2 picture: every pixel different, so a flipped or shifted row shows.
const std::vector<std::uint8_t> kPixels = {
    255, 0,  0,  0,  255, 0,  0,  0,  255, // top row
    10,  20, 30, 40, 50,  60, 70, 80, 90,
};

// Returns the pixels as tightly packed RGB, or an empty vector if libpng cannot read the file;
// width and height are then left as they were, so a caller's comparison with real pixels fails.
std::vector<std::uint8_t> ReadPng(const fs::path& path, std::uint32_t& width,
                                  std::uint32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Set after the header is read, because that step fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 3 x 2 pixels of 3 bytes give 18. The row stride of 0
    // below means rows without padding, top row first.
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

    // "shot.png" and "shot-2.png" are taken, so the first free name is "shot-3.png" and the next
    // save gets "shot-4.png". The count belongs to the stem: "other" starts without a number.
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
            // The message names the file the caller would have got, not a temporary one, and ends
            // with the system's text for the error.
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write \"" + (c.into / "shot.png").string() + "\": " + c.reason);
        }
    }
    // Just "a-file" is left: the missing folder was not made, and no temporary file stayed beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so only sorted names can be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PictureFilesTest, ANewFileHasItsFinalNameOnlyOnceCompleteSoAKilledWriterLeavesNone) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGKILL cannot be caught, so the child runs no destructor and has no chance to clean up. The
    // flush comes first because bytes still in the stdio buffer would die with the process.
    if (child == 0) {
        TNewFile file(folder, "shot", ".png");
        std::fputs("\x89PNG half a picture", file.Stream());
        std::fflush(file.Stream());
        std::raise(SIGKILL);
    }
    int status = 0;
    // Waiting makes sure that the child is gone before the folder is looked at; WIFSIGNALED then
    // shows that it was killed and did not exit by itself.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = Names(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".shot-") && left[0].ends_with(".part")) << left[0];
    // Removed so that the second half, where the writer is destroyed normally, starts with an
    // empty folder.
    fs::remove(folder / left[0]);

    {
        TNewFile abandoned(folder, "shot", ".png");
        std::fputs("never finished", abandoned.Stream());
        EXPECT_EQ(Names(folder), std::vector<std::string>{abandoned.TemporaryPath().filename()});
    }
    EXPECT_TRUE(Names(folder).empty()) << "an abandoned file's temporary name stays";
}

TEST_F(PictureFilesTest, ANewFileTakesTheFirstFreeNameWhenItIsCompleteNotWhenItWasBegun) {
    TNewFile first(folder, "shot", ".png");
    TNewFile second(folder, "shot", ".png");
    std::fputs("first", first.Stream());
    std::fputs("second", second.Stream());
    std::ofstream(folder / "shot.png") << "made meanwhile";
    // The order of Commit decides, not the order of construction: "shot.png" was taken meanwhile,
    // so second gets 2 and first, although begun earlier, gets 3.
    EXPECT_EQ(second.Commit(), folder / "shot-2.png");
    EXPECT_EQ(first.Commit(), folder / "shot-3.png");
    // '-' sorts before '.', which puts "shot.png" last.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png"}));
    const auto content = [&](const char* name) {
        std::ifstream in(folder / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(content("shot.png"), "made meanwhile");
    EXPECT_EQ(content("shot-2.png"), "second");
    EXPECT_EQ(content("shot-3.png"), "first");
}

// Lowers the limit on the size of files this process writes for the life of the object: a write
// past it fails part way with EFBIG, as on a full disk. SIGXFSZ, which would end the process
// then, is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without privileges.
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            throw std::runtime_error("setrlimit(RLIMIT_FSIZE) failed");
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit goes up before the signal gets its old handler back, so no write can meet the low
    // limit while SIGXFSZ would end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(PictureFilesTest, AWriteThatFailsPartWayLeavesNoFileUnderAnyName) {
    // 256 x 256 pixels of noise: some 190 KiB of PNG, where the file may grow to 4 KiB.
    constexpr std::uint32_t kSide = 256;
    std::vector<std::uint8_t> noise(std::size_t{kSide} * kSide * 3);
    // A fixed start gives the same noise on every run. The top byte of state is used because the
    // low bits of such a generator repeat quickly, the lowest eight after at most 256 steps, and a
    // repeating picture would compress far too well.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    {
        // The block ends the limit before the checks and the second save below.
        const FileSizeLimit limit(4096);
        try {
            SaveNewPng(folder, "shot", kSide, kSide, noise);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            // Only the beginning is compared, so the test does not depend on the file name or the
            // reason that follows.
            EXPECT_TRUE(std::string(e.what()).starts_with("Cannot write \"" + folder.string()))
                << e.what();
        }
    }
    EXPECT_TRUE(Names(folder).empty()) << "left behind: " << testing::PrintToString(Names(folder));

    // Within the limit the same picture is saved: the limit alone made it fail.
    EXPECT_EQ(SaveNewPng(folder, "shot", kSide, kSide, noise), folder / "shot.png");
}

TEST_F(PictureFilesTest, PixelsOfAnotherSizeAreRefusedBeforeAnyFileIsMade) {
    // 3 x 3 pixels need 27 bytes and kPixels has 18. In the next line the sizes do agree, 0 bytes
    // for 0 pixels, so an empty picture has to be refused for its own sake.
    EXPECT_THROW(SaveNewPng(folder, "shot", 3, 3, kPixels), std::invalid_argument);
    EXPECT_THROW(SaveNewPng(folder, "shot", 0, 0, {}), std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
