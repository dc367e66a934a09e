// TGA decoding: header tests, uncompressed and run-length pixel data, blue-green-red(-alpha)
// to red-green-blue(-alpha), rows turned bottom-up.
#include "textures/tga_decode.h"

#include "platform/checked_math.h"

#include <algorithm>

namespace {

constexpr std::uint8_t UncompressedTrueColour = 2;
constexpr std::uint8_t RunLengthTrueColour = 10;
constexpr std::uint8_t TopOriginBit = 0x20; // image descriptor: rows stored from the top down
constexpr std::uint8_t RunPacketBit = 0x80;
constexpr std::size_t MaxPacketPixels = 128;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TTargaDecodeResult Refuse(TTargaFault fault) {
    return TTargaDecodeResult{fault, {}};
}

// Writes pixels in stored order, swapping blue and red, and moves to the next row at each row
// end; rows stored from the top down are written from the last row of the image back.
class TPixelWriter {
public:
    TPixelWriter(TDecodedImage& image, bool topDown) : image_(image), topDown_(topDown) {
        StartRow();
    }

    void Put(const std::uint8_t* in) {
        out_[0] = in[2];
        out_[1] = in[1];
        out_[2] = in[0];
        if (image_.BytesPerPixel == 4)
            out_[3] = in[3];
        out_ += image_.BytesPerPixel;
        if (++column_ == image_.Width) {
            column_ = 0;
            ++storedRow_;
            StartRow();
        }
    }

private:
    void StartRow() {
        if (storedRow_ >= image_.Height)
            return;
        const std::size_t row = topDown_ ? image_.Height - 1 - storedRow_ : storedRow_;
        out_ = image_.Pixels.data() + row * image_.Width * image_.BytesPerPixel;
    }

    TDecodedImage& image_;
    bool topDown_;
    std::uint8_t* out_ = nullptr;
    std::size_t column_ = 0;
    std::size_t storedRow_ = 0;
};

bool DecodeUncompressed(std::span<const std::uint8_t> data, TPixelWriter& writer,
                        std::size_t pixelCount, std::size_t bytesPerPixel) {
    if (data.size() / bytesPerPixel < pixelCount)
        return false;
    for (std::size_t i = 0; i < pixelCount; ++i)
        writer.Put(data.data() + i * bytesPerPixel);
    return true;
}

// A run packet repeats one pixel value, a raw packet lists its values; either may run on
// across a row end. A packet that runs past the last pixel is cut there.
bool DecodeRunLength(std::span<const std::uint8_t> packets, TPixelWriter& writer,
                     std::size_t pixelCount, std::size_t bytesPerPixel) {
    std::size_t read = 0;
    for (std::size_t produced = 0; produced < pixelCount;) {
        if (read >= packets.size())
            return false;
        const std::uint8_t header = packets[read++];
        const std::size_t length =
            std::min<std::size_t>((header & 0x7F) + 1, pixelCount - produced);
        const bool run = (header & RunPacketBit) != 0;
        const std::size_t valueCount = run ? 1 : length;
        if ((packets.size() - read) / bytesPerPixel < valueCount)
            return false;
        for (std::size_t i = 0; i < length; ++i)
            writer.Put(packets.data() + read + (run ? 0 : i * bytesPerPixel));
        read += valueCount * bytesPerPixel;
        produced += length;
    }
    return true;
}

} // namespace

TTargaDecodeResult DecodeTarga(std::span<const std::uint8_t> file) {
    if (file.size() < TargaHeaderSize)
        return Refuse(TTargaFault::HeaderTruncated);
    const std::uint8_t idLength = file[0];
    const std::uint8_t colourMapType = file[1];
    const std::uint8_t imageType = file[2];
    const std::uint16_t width = ReadU16(file, 12);
    const std::uint16_t height = ReadU16(file, 14);
    const std::uint8_t depth = file[16];
    const std::uint8_t descriptor = file[17];

    if (imageType != UncompressedTrueColour && imageType != RunLengthTrueColour)
        return Refuse(TTargaFault::NotTrueColour);
    if (colourMapType != 0)
        return Refuse(TTargaFault::ColourMapped);
    // The data size is worked out, and overflow-tested, before the depth is judged.
    const std::int32_t bytesPerPixel = depth / 8;
    CheckedMul<std::int32_t>(CheckedMul<std::int32_t>(width, height), bytesPerPixel);
    if (depth != 24 && depth != 32)
        return Refuse(TTargaFault::UnsupportedDepth);

    // The image ID, when there is one, sits between the header and the pixel data.
    const auto data = file.subspan(std::min(file.size(), TargaHeaderSize + idLength));
    const std::size_t pixelCount = std::size_t{width} * height;
    const auto pixelBytes = static_cast<std::size_t>(bytesPerPixel);
    // Every packet takes at least a header byte and one value and gives at most 128 pixels:
    // an image that the packets cannot fill is refused before its buffer is allocated.
    if (imageType == RunLengthTrueColour &&
        pixelCount > data.size() / (1 + pixelBytes) * MaxPacketPixels)
        return Refuse(TTargaFault::DataTruncated);
    if (imageType == UncompressedTrueColour && data.size() / pixelBytes < pixelCount)
        return Refuse(TTargaFault::DataTruncated);

    TTargaDecodeResult result;
    result.Image.Width = width;
    result.Image.Height = height;
    result.Image.BytesPerPixel = static_cast<std::uint32_t>(pixelBytes);
    result.Image.Pixels.resize(pixelCount * pixelBytes);
    TPixelWriter writer(result.Image, (descriptor & TopOriginBit) != 0);
    const bool complete = imageType == UncompressedTrueColour
                              ? DecodeUncompressed(data, writer, pixelCount, pixelBytes)
                              : DecodeRunLength(data, writer, pixelCount, pixelBytes);
    if (!complete)
        return Refuse(TTargaFault::DataTruncated);
    return result;
}
