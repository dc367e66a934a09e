// JPEG decoding without GL: the bytes of a whole JPEG file in memory become RGBA pixels, bottom
// row first, ready for UploadTexture. Built on libjpeg; safe for any input bytes.
#pragma once

#include "textures/decoded_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

// A fatal error the decoder met in the image data after it had accepted the header. The
// message is the decoder's own.
class EJpegDecodeError : public std::runtime_error {
public:
    explicit EJpegDecodeError(const std::string& decoderMessage)
        : std::runtime_error("JPEG decoding failed: " + decoderMessage) {}
};

// What no texture of ours needs is refused before decoding, like files that are not JPEGs at
// all: a small file can declare a huge image, or carry scan after scan that each refine the
// whole of it, and keep the decoder busy and its memory full for many seconds. The program
// draws in a 640 x 480 window; real progressive files have about ten scans.
inline constexpr std::uint32_t MaxJpegSide = 4096; // pixels, width and height alike
inline constexpr int MaxJpegScans = 100;

// What DecodeJpeg accepts at most: the program's limits unless a caller (the fuzz target) needs
// lower ones.
struct TJpegLimits {
    std::uint32_t MaxSide = MaxJpegSide;
    int MaxScans = MaxJpegScans;
};

// Decodes at full size to 8-bit RGB (grayscale gives red = green = blue; CMYK and YCCK are
// converted as Adobe-style inverted CMYK) with libjpeg's default decompression settings, and
// returns width x height RGBA pixels with alpha 255, bottom row first. Returns nothing when the
// header is rejected (not a JPEG, no image), a side is longer than limits.MaxSide or the file has
// more than limits.MaxScans scans. A fatal error after the header raises EJpegDecodeError; warnings
// such as data that ends early are ignored and the decoder's recovery fills in the rest.
std::optional<TDecodedImage> DecodeJpeg(std::span<const std::uint8_t> data,
                                        const TJpegLimits& limits = {});
