// The pixels a reader decoded from an image file, before any GL is involved: what the decode
// steps produce (and the fuzz targets exercise) and what the readers hand to UploadTexture.
#pragma once

#include <cstdint>
#include <vector>

// The largest image file a reader reads; a larger one is refused from its size alone, before
// it can fill memory. An uncompressed image of 2^25 pixels (8192 x 4096) at 4 bytes a pixel
// takes half of it.
inline constexpr std::uintmax_t MaxImageFileBytes = std::uintmax_t{256} << 20;

struct TDecodedImage {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t BytesPerPixel = 0; // 3: red, green, blue; 4: red, green, blue, alpha
    // Width x Height pixels, bottom row first, rows packed without gaps.
    std::vector<std::uint8_t> Pixels;
};
