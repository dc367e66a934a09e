// Decoding a Windows bitmap held in memory into the RGB pixels the BMP reader uploads. No GL
// here, so the step can be tested and fuzzed on its own.
#pragma once

#include "textures/decoded_image.h"

#include <cstdint>
#include <span>

// Why a bitmap was refused. The reader turns each into its message.
enum class TBitmapFault {
    None,
    HeaderTruncated,  // the file ends inside its headers
    PaletteTruncated, // fewer bytes than the announced colour table
    DataTruncated,    // the file ends inside the pixel data
    Unsupported,      // not uncompressed 24- or 32-bit pixels
    DataTooSmall,     // biSizeImage is smaller than the image's rows
};

struct TBitmapDecodeResult {
    TBitmapFault Fault = TBitmapFault::None;
    TDecodedImage Image; // 3 bytes a pixel, bottom row first; set when Fault is None
};

// Decodes the bytes of a whole BMP file. Follows the file's own layout: the information
// header's length, the colour table, bfOffBits when it is consistent, rows padded to 4 bytes.
// The pixel-data size (biSizeImage, or width x height x biBitCount / 8 when that is 0) raises
// EIntOverflow when it overflows and ERangeError when it is negative; a width or height outside
// 0..65535 (a top-down bitmap included) raises ERangeError. Every other fault is returned.
TBitmapDecodeResult DecodeBitmap(std::span<const std::uint8_t> file);
