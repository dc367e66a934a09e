// Reading whole files: regular files only, a size cap judged before reading, names mapped from
// backslashes, and errors that say what failed.
#include "platform/file_read.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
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

// A file its user may not read. Root may read any file, so the read runs in a child process
// that, started as root, gives up root for the "nobody" account first.
[[noreturn]] void ReadAsAnotherUser(const std::string& path) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::perror("cannot give up root");
        std::exit(2);
    }
    try {
        ReadWholeFile(path, 100);
        std::fprintf(stderr, "no error raised\n");
    } catch (const EFileNotFound& error) {
        std::fprintf(stderr, "reported missing: %s\n", error.what());
    } catch (const EInOutError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::exit(0);
    }
    std::exit(1);
}

TEST_F(ReadWholeFileTest, AFileThatCannotBeOpenedIsAnIOErrorWithTheReason) {
    const std::string path = Write("locked.bin", "secret");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EXIT(ReadAsAnotherUser(path), testing::ExitedWithCode(0),
                "^Cannot open \"" + path + "\": Permission denied\n$");
}

// Only regular files are opened: opening a FIFO, even without waiting, would let a writer waiting
// on it through to nobody (and opening some devices does something by itself).
TEST_F(ReadWholeFileTest, AFifoIsNeverOpenedSoAWriterWaitingOnItStaysWaiting) {
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<pid_t> writerId = 0;
    std::atomic<bool> through = false;
    std::thread writer([&] {
        writerId = static_cast<pid_t>(::syscall(SYS_gettid));
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for a reader
        through = true;
        ::close(fd);
    });
    // Until the writer waits in its open (the kernel names the call it waits in).
    const auto waitingInOpen = [&] {
        std::ifstream call("/proc/self/task/" + std::to_string(writerId) + "/syscall");
        long number = -1;
        return call >> number && number == SYS_openat;
    };
    while (writerId == 0 || !waitingInOpen())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_THROW(ReadWholeFile(fifo, 1000), EFileNotFound);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(through) << "the FIFO was opened";

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // lets the writer go
    writer.join();
    ::close(reader);
}

} // namespace
