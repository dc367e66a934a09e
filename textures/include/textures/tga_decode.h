// Decoding a true-colour Truevision TGA file held in memory (uncompressed or run-length, 24 or
// 32 bits) into the RGB or RGBA pixels the TGA reader uploads. No GL here, so the step can be
// tested and fuzzed on its own.
#pragma once

#include "textures/decoded_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t TargaHeaderSize = 18;

// Why a TGA file was refused, in the order the header is tested. The reader turns each into
// its message (a truncated header into an I/O error).
enum class TTargaFault {
    None,
    HeaderTruncated, // fewer than 18 bytes
    NotTrueColour,   // image type neither 2 (uncompressed) nor 10 (run-length)
    ColourMapped,    // colour-map type not 0
    UnsupportedDepth,
    DataTruncated, // the pixel data or the packets end before the image is complete
};

struct TTargaDecodeResult {
    TTargaFault Fault = TTargaFault::None;
    TDecodedImage Image; // 3 or 4 bytes a pixel, bottom row first; set when Fault is None
};

// Decodes the bytes of a whole TGA file. The image ID is skipped, a top-down file is turned
// upright, and a run-length packet that runs past the last pixel is cut there. Raises
// EIntOverflow when width x height x bytes per pixel overflows a 32-bit signed integer (tested
// before the depth); every other fault is returned.
TTargaDecodeResult DecodeTarga(std::span<const std::uint8_t> file);
