/*
 * Saves RGB pixels as a PNG under a name not yet in use, so no existing picture is overwritten.
 * SaveNewPng tries stem.png, stem-2.png and so on until one can be created, then hands the open
 * descriptor to WritePng. A failed write removes the new file and throws.
 */
#include "platform/png_file.h"

#include "platform/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// After this many names taken, something else is going on in that folder.
constexpr int kMaxSuffix = 9999;

[[noreturn]] void RaiseWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw EInOutError("Cannot write \"" + path.string() + "\": " + reason);
}

// Creates path for writing; -1 with errno EEXIST when there is a file of that name.
int CreateExclusively(const std::filesystem::path& path) {
    // O_EXCL makes the test for the name and its creation one step, so two programs saving at once
    // cannot get the same file.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Takes over fd and closes it whether or not the write succeeds.
void WritePng(int fd, const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
              std::span<const std::uint8_t> pixels) {
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // Kept before the clean-up calls, which may change errno.
        const int error = errno;
        ::close(fd);
        std::filesystem::remove(path);
        RaiseWriteError(path, std::strerror(error));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows follow one another without padding.
    const bool written = png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr) != 0;
    const int writeError = errno;
    // The data reaches the disk (or fails to: a full disk shows here) only when closed.
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (written && closed)
        return;
    std::filesystem::remove(path);
    RaiseWriteError(path, !written && image.message[0] != '\0'
                              ? std::string(image.message)
                              : std::strerror(written ? closeError : writeError));
}

} // namespace

std::filesystem::path SaveNewPng(const std::filesystem::path& folder, const std::string& stem,
                                 std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> pixels) {
    // A picture of 2 x 2 needs 12 bytes. The widening comes first, so the product is not cut to 32
    // bits.
    if (width == 0 || height == 0 || pixels.size() != static_cast<std::size_t>(width) * height * 3)
        throw std::invalid_argument("SaveNewPng: the pixels are not width x height RGB");
    for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
        const std::filesystem::path path =
            folder / (stem + (suffix == 1 ? "" : "-" + std::to_string(suffix)) + ".png");
        const int fd = CreateExclusively(path);
        // Only a taken name is worth another try; a missing folder, say, would fail for every
        // suffix.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            RaiseWriteError(path, std::strerror(errno));
        WritePng(fd, path, width, height, pixels);
        return path;
    }
    RaiseWriteError(folder / (stem + ".png"),
                    "every name up to -" + std::to_string(kMaxSuffix) + " is taken");
}
