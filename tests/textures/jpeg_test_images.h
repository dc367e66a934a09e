// JPEG files made on the spot for the texture tests, and the checks they share.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using TJpegBytes = std::vector<std::uint8_t>;

struct TRgb {
    std::uint8_t R, G, B;
};

// width x height, the upper topRows rows one colour and the rest another.
TJpegBytes HalvesJpeg(std::uint32_t width, std::uint32_t height, std::uint32_t topRows, TRgb top,
                      TRgb bottom);

// A grayscale JPEG whose level rises along each row.
TJpegBytes GrayRampJpeg(std::uint32_t width, std::uint32_t height);

// A colour JPEG of noisy content, so that the compressed data is long and varied.
TJpegBytes NoiseJpeg(std::uint32_t width, std::uint32_t height, bool progressive);

// Where the first marker with the given code (0xDA: start of scan...) begins, after from.
std::size_t FindMarker(const TJpegBytes& jpeg, std::uint8_t code, std::size_t from = 0);

// jpeg (baseline or progressive) with a frame header that declares width x height; the coded
// data stays as it was, so the decoder fills in what it lacks.
TJpegBytes WithDeclaredSize(TJpegBytes jpeg, std::uint16_t width, std::uint16_t height);

// A progressive jpeg with its first scan repeated until it has scans scans in all. A repeat is
// only a warning to the decoder, which reads every one of them.
TJpegBytes WithScans(TJpegBytes jpeg, int scans);

// Its start-of-scan markers.
int ScanCount(const TJpegBytes& jpeg);

// Success when every channel of the RGBA pixel at pixels[index * 4] is within tolerance of
// colour and its alpha is 255.
testing::AssertionResult IsNear(const std::vector<std::uint8_t>& pixels, std::size_t index,
                                TRgb colour, int tolerance = 6);
