#include "trace.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* TracePath() {
    static const char* const path = std::getenv("VORRIX_TRACE_FILE");
    return path && *path ? path : nullptr;
}

} // namespace

void TraceLine(std::string_view line) {
    if (const char* path = TracePath())
        AppendTraceLine(path, line);
}

bool Tracing() {
    return TracePath() != nullptr;
}

void AppendTraceLine(const char* path, std::string_view line) {
    // Opened per line (a handful a run), so nothing is left buffered at exit. Non-blocking, so
    // that a FIFO without a reader fails the open instead of waiting for one; judged on the
    // opened file, so that only a regular file gets the line.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const std::string text = std::string(line) + '\n';
        // One write: appended whole, as the lines of a file opened for appending are.
        [[maybe_unused]] const ::ssize_t written = ::write(fd, text.data(), text.size());
    }
    ::close(fd);
}
