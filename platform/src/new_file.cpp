#include "platform/new_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Random names to try before the folder is taken to be in trouble.
constexpr int kTemporaryNameTries = 100;

std::string RandomHex(std::mt19937& generator) {
    static constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text(8, '0');
    std::uniform_int_distribution<int> digit(0, 15);
    for (char& c : text)
        c = digits[static_cast<std::size_t>(digit(generator))];
    return text;
}

// Renames from to to unless a file named to exists (EEXIST then); a file system without that
// form of rename gets a hard link and the old name's removal, which also never replaces.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

TNewFile::TNewFile(const fs::path& folder, std::string stem, std::string extension)
    : folder_(folder), stem_(std::move(stem)), extension_(std::move(extension)) {
    std::mt19937 generator(std::random_device{}());
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const fs::path path = folder_ / ("." + stem_ + "-" + RandomHex(generator) + ".part");
        // 0666 less the umask, as any file the user makes.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            RaiseError(std::strerror(errno));
        stream_ = ::fdopen(fd, "wb");
        if (stream_ == nullptr) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            RaiseError(std::strerror(error));
        }
        temporary_ = path;
        return;
    }
    RaiseError("no free temporary name");
}

TNewFile::~TNewFile() {
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void TNewFile::RaiseError(const std::string& reason) const {
    throw EWriteError(folder_ / (stem_ + extension_), reason);
}

void TNewFile::Close() {
    if (stream_ == nullptr)
        return;
    std::FILE* stream = std::exchange(stream_, nullptr);
    // A full disk shows when the data is flushed and written out, not before.
    bool written = std::fflush(stream) == 0;
    int error = errno;
    if (written && ::fsync(::fileno(stream)) != 0) {
        written = false;
        error = errno;
    }
    if (std::fclose(stream) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        RaiseError(std::strerror(error));
}

fs::path TNewFile::Commit() {
    Close();
    for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
        const fs::path path =
            folder_ / (stem_ + (suffix == 1 ? "" : "-" + std::to_string(suffix)) + extension_);
        if (RenameNoReplace(temporary_, path) == 0) {
            committed_ = true;
            return path;
        }
        if (errno != EEXIST)
            RaiseError(std::strerror(errno));
    }
    RaiseError("every name up to -" + std::to_string(kMaxSuffix) + " is taken");
}
