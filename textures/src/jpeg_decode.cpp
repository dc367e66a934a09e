// JPEG decoding over libjpeg: header checks, colour conversion and the row flip.
#include "textures/jpeg_decode.h"

#include "jpeg_guard.h"
#include "platform/checked_math.h"

#include <cstddef>
#include <vector>

namespace {

// Whether data has more than maxScans start-of-scan markers, found as libjpeg's marker reader
// finds them: the segments that carry a length are stepped over whole (a thumbnail inside one
// has scans of its own), and between them, in a scan's coded data or in garbage, a marker is
// 0xFF followed by a code other than 0x00 (a stuffed byte), 0xFF (fill) or a restart.
bool HasMoreScansThan(std::span<const std::uint8_t> data, int maxScans) {
    int scans = 0;
    std::size_t at = 2; // after the start of image
    while (at + 1 < data.size()) {
        const std::uint8_t code = data[at + 1];
        if (data[at] != 0xFF || code == 0xFF || code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
            ++at;
            continue;
        }
        at += 2;
        if (code == 0xD9) // end of image
            break;
        if (code == 0xD8 || code == 0x01) // no length follows
            continue;
        if (code == 0xDA && ++scans > maxScans)
            return true;
        if (at + 1 >= data.size())
            break;
        at += std::size_t{data[at]} << 8 | data[at + 1];
    }
    return false;
}

// One libjpeg decompressor with its error handler; destroyed on every path. It must stay where
// it was built: libjpeg keeps pointers into it.
class TDecompressor {
public:
    TDecompressor() { Info.err = InitJpegErrors(Errors); }
    // Safe after a failed or partial jpeg_create_decompress: it frees what was allocated.
    ~TDecompressor() { jpeg_destroy_decompress(&Info); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    jpeg_decompress_struct Info{};
    TJpegErrors Errors{};
};

// Adobe-style CMYK, as most writers store it: the ink values are inverted, so each stored
// channel is already the light that remains, times the remaining light of K.
void CmykRowToRgba(const JSAMPLE* in, std::uint8_t* out, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c, in += 4, out += 4) {
        const unsigned k = in[3];
        for (int channel = 0; channel < 3; ++channel)
            out[channel] = static_cast<std::uint8_t>((in[channel] * k + 127) / 255);
        out[3] = 255;
    }
}

void RgbRowToRgba(const JSAMPLE* in, std::uint8_t* out, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
    }
}

} // namespace

std::optional<TDecodedImage> DecodeJpeg(std::span<const std::uint8_t> data,
                                        const TJpegLimits& limits) {
    TDecompressor jpeg;
    jpeg_decompress_struct& info = jpeg.Info;
    if (!RunGuarded(jpeg.Errors, [&] { jpeg_create_decompress(&info); }))
        throw EJpegDecodeError(jpeg.Errors.Message);

    // The header: failing here means the bytes are not a JPEG image we can read.
    const bool headerRead = RunGuarded(jpeg.Errors, [&] {
        jpeg_mem_src(&info, data.data(), data.size());
        jpeg_read_header(&info, TRUE);
    });
    if (!headerRead)
        return std::nullopt;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool rgb = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                     info.jpeg_color_space == JCS_RGB;
    if (!cmyk && !rgb)
        return std::nullopt;
    if (info.image_width > limits.MaxSide || info.image_height > limits.MaxSide ||
        HasMoreScansThan(data, limits.MaxScans))
        return std::nullopt;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;

    if (!RunGuarded(jpeg.Errors, [&] { jpeg_start_decompress(&info); }))
        throw EJpegDecodeError(jpeg.Errors.Message);

    const std::size_t width = info.output_width;
    const std::size_t height = info.output_height;
    TDecodedImage image;
    image.Width = info.output_width;
    image.Height = info.output_height;
    image.BytesPerPixel = 4;
    image.Pixels.resize(CheckedMul<std::size_t>(CheckedMul(width, height), 4));
    std::vector<JSAMPLE> row(CheckedMul(width, static_cast<std::size_t>(info.output_components)));
    JSAMPROW rowPointer = row.data();
    std::uint8_t* const pixels = image.Pixels.data();

    // libjpeg delivers rows from the top; the texture wants the bottom row first.
    bool stalled = false;
    const bool rowsRead = RunGuarded(jpeg.Errors, [&] {
        while (info.output_scanline < info.output_height) {
            const std::size_t fromTop = info.output_scanline;
            if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1) {
                stalled = true; // cannot happen with an in-memory source; never spin
                return;
            }
            std::uint8_t* out = pixels + (height - 1 - fromTop) * width * 4;
            if (cmyk)
                CmykRowToRgba(rowPointer, out, width);
            else
                RgbRowToRgba(rowPointer, out, width);
        }
    });
    if (!rowsRead)
        throw EJpegDecodeError(jpeg.Errors.Message);
    if (stalled)
        throw EJpegDecodeError("The decoder delivered no more rows");
    return image;
}
