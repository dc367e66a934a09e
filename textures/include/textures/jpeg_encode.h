// JPEG encoding for the tools that make the program's images and for the tests that need JPEG
// files: pixels in memory become the bytes of a JPEG file. The program itself never encodes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum class TJpegColor {
    Gray, // 1 byte a pixel
    Rgb,  // 3 bytes: red, green, blue
    Cmyk, // 4 bytes, stored as given (Adobe-style inverted: 255 means no ink)
};

struct TJpegEncodeOptions {
    int Quality = 90;         // 1..100
    bool Progressive = false; // several scans instead of one
    bool CmykAsYcck = false;  // store CMYK input transformed to YCCK, as Adobe writers may
};

// Encodes width x height pixels, top row first, rows packed. pixels must hold exactly
// width x height pixels of the given color; raises std::invalid_argument otherwise and
// std::runtime_error with the encoder's text when libjpeg fails.
std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, TJpegColor color,
                                     std::span<const std::uint8_t> pixels,
                                     const TJpegEncodeOptions& options = {});
