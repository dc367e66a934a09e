// Reading back what a frame has drawn, for screenshots: the back buffer after the scene and the
// overlay, before it is presented.
#pragma once

#include <cstdint>
#include <vector>

// The width x height pixels at the lower left of the current context's back buffer as RGB bytes,
// top row first (as picture files have them). Empty for a size without pixels.
std::vector<std::uint8_t> ReadBackBuffer(std::int32_t width, std::int32_t height);
