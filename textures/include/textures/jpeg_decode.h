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

// Larger images are refused like files that are not JPEGs at all: a lying header must not make
// the decoder claim gigabytes. 2^25 pixels is 8192 x 4096, far beyond any texture we need.
inline constexpr std::uint64_t MaxJpegPixels = std::uint64_t{1} << 25;

// Decodes at full size to 8-bit RGB (grayscale gives red = green = blue; CMYK and YCCK are
// converted as Adobe-style inverted CMYK) with libjpeg's default decompression settings, and
// returns width x height RGBA pixels with alpha 255, bottom row first. Returns nothing when the
// header is rejected (not a JPEG, no image) or the image has more than maxPixels pixels.
// A fatal error after the header raises EJpegDecodeError; warnings such as data that ends early
// are ignored and the decoder's recovery fills in the rest.
std::optional<TDecodedImage> DecodeJpeg(std::span<const std::uint8_t> data,
                                        std::uint64_t maxPixels = MaxJpegPixels);
