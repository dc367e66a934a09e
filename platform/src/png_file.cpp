/*
 * Writes RGB bytes as a PNG in a folder, under a name no other file has: libpng fills a TNewFile's
 * temporary file, which gets its final name in Commit. A throw before that lets the TNewFile
 * remove the partial file.
 */
#include "platform/png_file.h"

#include "platform/new_file.h"

#include <cerrno>
#include <cstring>
#include <png.h>
#include <stdexcept>

std::filesystem::path SaveNewPng(const std::filesystem::path& folder, const std::string& stem,
                                 std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> pixels) {
    if (width == 0 || height == 0 || pixels.size() != static_cast<std::size_t>(width) * height * 3)
        throw std::invalid_argument("SaveNewPng: the pixels are not width x height RGB");
    TNewFile file(folder, stem, ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_stdio(&image, file.Stream(), 0, pixels.data(), 0, nullptr) == 0) {
        // Kept before the strings below are built, since allocating may change errno.
        const int error = errno;
        throw EWriteError(folder / (stem + ".png"), image.message[0] != '\0'
                                                        ? std::string(image.message)
                                                        : std::string(std::strerror(error)));
    }
    return file.Commit();
}
