#include "platform/file_read.h"

#include "platform/file_name.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Closes the descriptor when the read is over, however it ends.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor() { ::close(fd_); }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void RaiseNotFound(const std::string& fileName) {
    throw EFileNotFound("No file " + Quoted(fileName));
}

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName, std::uintmax_t maxBytes) {
    const std::string path = NativeFileName(fileName);
    // Judged before opening, so that no FIFO or device is ever opened; judged again on the
    // opened file, which is the one read whatever happened to the name in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        RaiseNotFound(fileName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            RaiseNotFound(fileName);
        throw EInOutError("Cannot open " + Quoted(fileName) + ": " + Reason(error));
    }
    const TFileDescriptor file(fd);
    if (::fstat(file.Get(), &info) != 0)
        throw EInOutError("Cannot read " + Quoted(fileName) + ": " + Reason(errno));
    if (!S_ISREG(info.st_mode))
        RaiseNotFound(fileName);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes)
        throw EInOutError("Cannot read " + Quoted(fileName) + ": it holds " + std::to_string(size) +
                          " bytes, more than the " + std::to_string(maxBytes) +
                          " this reader accepts");

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ::ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EInOutError("Cannot read " + Quoted(fileName) + ": " + Reason(errno));
        if (got == 0)
            break; // the file shrank since its size was taken: what is there is all there is
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}
