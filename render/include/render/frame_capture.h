// Reading back what a frame has drawn, for screenshots and videos: the back buffer after the
// scene and the overlay, before it is presented, or the offscreen buffer drawn into.
#pragma once

#include <cstdint>
#include <vector>

// The width x height pixels at the lower left of the buffer the current context draws into (a
// window's back buffer, an offscreen pbuffer) as RGB bytes,
// top row first (as picture files have them). Empty for a size without pixels.
std::vector<std::uint8_t> ReadBackBuffer(std::int32_t width, std::int32_t height);
