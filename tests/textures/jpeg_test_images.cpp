#include "jpeg_test_images.h"

#include "textures/jpeg_encode.h"

#include <cstdlib>
#include <stdexcept>

TJpegBytes HalvesJpeg(std::uint32_t width, std::uint32_t height, std::uint32_t topRows, TRgb top,
                      TRgb bottom) {
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const TRgb c = y < topRows ? top : bottom;
            rgb.insert(rgb.end(), {c.R, c.G, c.B});
        }
    return EncodeJpeg(width, height, TJpegColor::Rgb, rgb, {.Quality = 100});
}

TJpegBytes GrayRampJpeg(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> gray;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            gray.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
    return EncodeJpeg(width, height, TJpegColor::Gray, gray);
}

TJpegBytes NoiseJpeg(std::uint32_t width, std::uint32_t height, bool progressive) {
    std::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
    std::uint32_t state = 12345;
    for (auto& byte : rgb) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return EncodeJpeg(width, height, TJpegColor::Rgb, rgb,
                      {.Quality = 75, .Progressive = progressive});
}

std::size_t FindMarker(const TJpegBytes& jpeg, std::uint8_t code, std::size_t from) {
    for (std::size_t i = from; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    throw std::runtime_error("marker not found");
}

testing::AssertionResult IsNear(const std::vector<std::uint8_t>& pixels, std::size_t index,
                                TRgb colour, int tolerance) {
    if ((index + 1) * 4 > pixels.size())
        return testing::AssertionFailure() << "pixel " << index << " is past the end";
    const std::uint8_t* p = pixels.data() + index * 4;
    if (std::abs(p[0] - colour.R) <= tolerance && std::abs(p[1] - colour.G) <= tolerance &&
        std::abs(p[2] - colour.B) <= tolerance && p[3] == 255)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "pixel " << index << " is (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]}
           << ", " << int{p[3]} << "), expected about (" << int{colour.R} << ", " << int{colour.G}
           << ", " << int{colour.B} << ", 255)";
}
