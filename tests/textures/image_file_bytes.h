// Small BMP and TGA files built byte by byte, and the odd files a reader must refuse, for the
// reader and decode tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// Header fields of a BMP file; the information header is InfoSize bytes long (the fields past
// the first 40 are zero) and followed by ColoursUsed table entries.
struct TBmpFields {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = 0;
    std::uint32_t SizeImage = 0;
    std::uint32_t ColoursUsed = 0;
    std::uint32_t InfoSize = 40;
    std::uint32_t OffBits = 0; // 0: right after the headers and the colour table
    std::array<char, 2> Signature = {'B', 'M'};
};

// The file: headers, colour table, then pixelData as given.
TBytes BuildBmp(const TBmpFields& fields, const TBytes& pixelData);

// A pixel as stored in a file: blue, green, red and, for 4-byte pixels, a fourth byte.
using TStoredPixel = std::array<std::uint8_t, 4>;
using TPixelAt = std::function<TStoredPixel(int x, int y)>;

// Rows from y = 0 up, each padded with zeros to a multiple of 4 bytes as BMP lays them out.
TBytes BmpRows(int width, int height, int bytesPerPixel, const TPixelAt& pixel);

// A TGA file: the 18-byte header, idLength bytes of image ID, then data as given.
struct TTgaFields {
    std::uint8_t ImageType = 2;
    std::uint8_t ColourMapType = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t Depth = 24;
    std::uint8_t Descriptor = 0;
    std::uint8_t IdLength = 0;
};
TBytes BuildTga(const TTgaFields& fields, const TBytes& data);

// The decoded pixels expected for stored pixels: red, green, blue (and alpha when channels is
// 4) of pixel(x, y), for y = 0 up and x = 0 across.
TBytes ExpectedPixels(int width, int height, int channels, const TPixelAt& pixel);

// A stored colour that differs for every (x, y) of small images.
TStoredPixel DistinctPixel(int x, int y);

// Writes bytes to a file in a fresh folder of the test's own and returns the file's path.
std::string WriteTestFile(const std::string& name, const TBytes& bytes);

// Writes bytes, then makes the file size bytes long with a hole after them: a file that is
// large to every reader and costs no disk.
std::string WriteSparseTestFile(const std::string& name, const TBytes& bytes, std::uintmax_t size);

// A FIFO of that name in the test's folder, with no writer: opening it for reading the usual
// way would wait for one for ever.
std::string MakeTestFifo(const std::string& name);

// How many bytes this process has read from files and pipes so far (rchar of /proc/self/io).
std::uint64_t BytesReadByProcess();
