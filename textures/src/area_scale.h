// Resampling an image to another size by area averaging: every new pixel is the mean of the
// source area it covers, the box filter GLU's mipmap builders use, giving the bytes GLU gives
// wherever GLU's own is right. No GL here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// width x height pixels of channels bytes each (rows packed, any row order) scaled to
// newWidth x newHeight. All sizes must be above 0.
std::vector<std::uint8_t> ScaleImageByArea(std::span<const std::uint8_t> pixels, int width,
                                           int height, int channels, int newWidth, int newHeight);
