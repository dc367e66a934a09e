// The trace file: lines appended to a regular file; a FIFO named instead, read or not, neither
// holds the program up nor gets a line.
#include "trace.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TraceTest : public testing::Test {
protected:
    TraceTest() { fs::create_directories(dir); }
    ~TraceTest() override { fs::remove_all(dir); }

    // Appends line to path on another thread and waits up to two seconds for it; a writer still
    // waiting then is let go by opening the FIFO at path for reading.
    bool AppendsWithoutWaiting(const fs::path& path, const std::string& line) {
        auto done = std::async(std::launch::async, [&] { AppendTraceLine(path.c_str(), line); });
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
            return true;
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        done.wait();
        ::close(reader);
        return false;
    }

    static std::string Content(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const fs::path dir =
        fs::temp_directory_path() / ("vorrix-trace-test-" + std::to_string(getpid()));
};

TEST_F(TraceTest, LinesAreAppendedToARegularFileCreatedWhenMissing) {
    const fs::path file = dir / "trace";
    AppendTraceLine(file.c_str(), "FormCreate ragdolls=1");
    AppendTraceLine(file.c_str(), "close");
    EXPECT_EQ(Content(file), "FormCreate ragdolls=1\nclose\n");
}

TEST_F(TraceTest, AFifoNobodyReadsNeitherWaitsNorGetsALine) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(AppendsWithoutWaiting(fifo, "FormCreate ragdolls=1")) << "the writer waited";

    // Read, it is still no file: the reader gets nothing.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(AppendsWithoutWaiting(fifo, "close"));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "a line reached the FIFO";
    ::close(reader);
}

} // namespace
