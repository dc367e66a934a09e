// Windows bitmap decoding: headers, colour table, padded bottom-up rows of blue-green-red.
#include "textures/bmp_decode.h"

#include "platform/checked_math.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40; // BITMAPINFOHEADER; later versions only add to it

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The size of the pixel data as the header gives it: biSizeImage, or computed when that is 0.
std::int32_t DeclaredDataSize(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                              std::uint32_t sizeImage) {
    if (sizeImage != 0)
        return CheckedNarrow<std::int32_t>(sizeImage);
    const std::int32_t bits =
        CheckedMul<std::int32_t>(CheckedMul<std::int32_t>(width, height), bitCount);
    const std::int32_t size = bits / 8;
    if (size < 0)
        throw ERangeError();
    return size;
}

TBitmapDecodeResult Refuse(TBitmapFault fault) {
    return TBitmapDecodeResult{fault, {}};
}

} // namespace

TBitmapDecodeResult DecodeBitmap(std::span<const std::uint8_t> file) {
    if (file.size() < FileHeaderSize + InfoHeaderSize)
        return Refuse(TBitmapFault::HeaderTruncated);
    const std::uint32_t offBits = ReadU32(file, 10);
    // Modern writers use 108- and 124-byte information headers; the colour table follows the
    // header whatever its length.
    const std::size_t infoSize = std::max<std::size_t>(ReadU32(file, 14), InfoHeaderSize);
    if (infoSize > file.size() - FileHeaderSize)
        return Refuse(TBitmapFault::HeaderTruncated);
    const auto width = static_cast<std::int32_t>(ReadU32(file, 18));
    const auto height = static_cast<std::int32_t>(ReadU32(file, 22));
    const std::uint16_t bitCount = ReadU16(file, 28);
    const std::uint32_t compression = ReadU32(file, 30);
    const std::uint32_t sizeImage = ReadU32(file, 34);
    const std::uint32_t colourCount = ReadU32(file, 46);

    // The colour table is skipped: a true-colour image does not use it.
    std::size_t dataStart = FileHeaderSize + infoSize;
    if (colourCount > (file.size() - dataStart) / 4)
        return Refuse(TBitmapFault::PaletteTruncated);
    dataStart += 4 * static_cast<std::size_t>(colourCount);
    // Writers may leave a gap before the pixels; bfOffBits says where they start. An offset
    // inside the headers or past the end is a lie, and the pixels are taken after the table.
    if (offBits > dataStart && offBits <= file.size())
        dataStart = offBits;
    const std::size_t available = file.size() - dataStart;

    const std::int32_t declared = DeclaredDataSize(width, height, bitCount, sizeImage);
    if (static_cast<std::size_t>(declared) > available)
        return Refuse(TBitmapFault::DataTruncated);
    const auto w = CheckedNarrow<std::uint16_t>(width);
    const auto h = CheckedNarrow<std::uint16_t>(height);
    if (compression != 0 || (bitCount != 24 && bitCount != 32))
        return Refuse(TBitmapFault::Unsupported);

    // Each stored row is padded to a multiple of 4 bytes.
    const std::size_t inBytesPerPixel = bitCount / 8;
    const std::size_t stride = (w * inBytesPerPixel + 3) / 4 * 4;
    const std::size_t needed = stride * h;
    if (sizeImage != 0 && sizeImage < needed)
        return Refuse(TBitmapFault::DataTooSmall);
    if (needed > available)
        return Refuse(TBitmapFault::DataTruncated);

    TBitmapDecodeResult result;
    result.Image.Width = w;
    result.Image.Height = h;
    result.Image.BytesPerPixel = 3;
    result.Image.Pixels.resize(std::size_t{w} * h * 3);
    std::uint8_t* out = result.Image.Pixels.data();
    // Rows stay in stored order (bottom row first); blue-green-red(-unused) becomes
    // red-green-blue.
    for (std::size_t row = 0; row < h; ++row) {
        const std::uint8_t* in = file.data() + dataStart + row * stride;
        for (std::size_t column = 0; column < w; ++column, in += inBytesPerPixel) {
            *out++ = in[2];
            *out++ = in[1];
            *out++ = in[0];
        }
    }
    return result;
}
