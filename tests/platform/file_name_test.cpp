// Passed file names become paths: separators mapped, and the program's data files found below
// the working directory first, then in the data directory beside the executable.
#include "platform/file_name.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A fresh folder that is the working directory while the test runs.
class FileNameTest : public ::testing::Test {
protected:
    FileNameTest() {
        char pattern[] = "/tmp/vorrix_file_name_XXXXXX";
        root = mkdtemp(pattern);
        previous = fs::current_path();
        fs::create_directories(root / "work");
        fs::current_path(root / "work");
    }
    ~FileNameTest() override {
        fs::current_path(previous);
        fs::remove_all(root);
    }

    fs::path root, previous;
};

} // namespace

TEST_F(FileNameTest, DataFilesComeFromTheWorkingDirectoryThenTheDataDirectory) {
    const fs::path dataDirectory = root / "share" / "vorrix";
    Touch("data/textures/both.jpg");
    Touch(dataDirectory / "textures/both.jpg");
    Touch(dataDirectory / "textures/installed.jpg");
    Touch(dataDirectory / "elsewhere/installed.jpg");
    Touch(root / "installed.jpg");
    const std::string installed = (dataDirectory / "textures/installed.jpg").string();
    const struct {
        const char* name;
        fs::path dataDirectory;
        std::string expected;
    } cases[] = {
        // Found below the working directory: that one, as always.
        {"data\\textures\\both.jpg", dataDirectory, "data/textures/both.jpg"},
        // Not there: the same name in the data directory.
        {"data\\textures\\installed.jpg", dataDirectory, installed},
        {"data/textures/installed.jpg", dataDirectory, installed},
        // In neither: the name below the working directory, whose failure the reader reports.
        {"data\\textures\\missing.jpg", dataDirectory, "data/textures/missing.jpg"},
        {"data\\textures\\installed.jpg", fs::path(), "data/textures/installed.jpg"},
        // Only names under data/ are the program's data files.
        {"textures\\installed.jpg", dataDirectory, "textures/installed.jpg"},
        {"elsewhere\\installed.jpg", dataDirectory, "elsewhere/installed.jpg"},
        {"./data/textures/installed.jpg", dataDirectory, "./data/textures/installed.jpg"},
        {"data", dataDirectory, "data"},
        {"", dataDirectory, ""},
        // An absolute name stays what it is.
        {"/data/textures/installed.jpg", dataDirectory, "/data/textures/installed.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeFileName(c.name, c.dataDirectory), c.expected)
            << c.name << " with data directory \"" << c.dataDirectory.string() << '"';
}

TEST_F(FileNameTest, TheDataDirectoryIsShareVorrixBesideAnInstalledProgram) {
    fs::create_directories(root / "usr/bin");
    EXPECT_EQ(DataDirectoryBeside(root / "usr/bin"), fs::path()) << "not installed yet";
    fs::create_directories(root / "usr/share/vorrix");
    EXPECT_EQ(DataDirectoryBeside(root / "usr/bin"), root / "usr/share/vorrix");
}

TEST_F(FileNameTest, TheProgramInItsBuildDirectoryReadsTheSourceTreesData) {
    EXPECT_EQ(DataDirectoryBeside(VORRIX_BUILD_DIR), fs::path(VORRIX_SOURCE_DIR) / "data");
    // The same path spelled differently is the same directory.
    EXPECT_EQ(DataDirectoryBeside(fs::path(VORRIX_BUILD_DIR) / "tests" / ".."),
              fs::path(VORRIX_SOURCE_DIR) / "data");
    // Any other directory, such as a copy's, gets nothing from the build machine.
    EXPECT_EQ(DataDirectoryBeside(root / "work"), fs::path());
    EXPECT_EQ(DataDirectoryBeside(fs::path(VORRIX_BUILD_DIR) / "tests"), fs::path());
}
