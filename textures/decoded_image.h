// The pixels a reader decoded from an image file, before any GL is involved: what the decode
// steps produce (and the fuzz targets exercise) and what the readers hand to UploadTexture.
#pragma once

#include <cstdint>
#include <vector>

struct TDecodedImage {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t BytesPerPixel = 0; // 3: red, green, blue; 4: red, green, blue, alpha
    // Width x Height pixels, bottom row first, rows packed without gaps.
    std::vector<std::uint8_t> Pixels;
};
