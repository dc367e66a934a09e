/*
 * Builds JPEG files in memory by generating raw pixels, top row first, and handing them to
 * EncodeJpeg. Other helpers then edit the encoded bytes directly, finding their place by marker,
 * to get files an encoder would not normally write. The editing helpers take the file by value and
 * return the changed copy, so the caller's bytes stay intact. IsNear serves the other end,
 * comparing decoded RGBA pixels with a colour while allowing for compression loss.
 */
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
    // Top quality keeps the flat colours close enough for the small tolerance of IsNear.
    return EncodeJpeg(width, height, TJpegColor::Rgb, rgb, {.Quality = 100});
}

TJpegBytes GrayRampJpeg(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> gray;
    // The width must be at least 2, since the divisor is width - 1. For width 32 the levels run 0,
    // 8, 16 and so on up to 255 at x = 31.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            gray.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
    return EncodeJpeg(width, height, TJpegColor::Gray, gray);
}

TJpegBytes NoiseJpeg(std::uint32_t width, std::uint32_t height, bool progressive) {
    std::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
    // A fixed seed gives the same picture on every run. The arithmetic wraps at 32 bits, and the
    // top byte is taken because the low bits of such a generator repeat quickly.
    std::uint32_t state = 12345;
    for (auto& byte : rgb) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return EncodeJpeg(width, height, TJpegColor::Rgb, rgb,
                      {.Quality = 75, .Progressive = progressive});
}

std::size_t FindMarker(const TJpegBytes& jpeg, std::uint8_t code, std::size_t from) {
    // The search includes from itself, so to find the next marker a caller passes the last
    // position plus 2. Coded data cannot match by accident, as a 00 follows each FF there.
    for (std::size_t i = from; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    throw std::runtime_error("marker not found");
}

TJpegBytes WithDeclaredSize(TJpegBytes jpeg, std::uint16_t width, std::uint16_t height) {
    std::size_t frame = 0;
    // If there is no such frame header, at() throws at the end of the data and so ends the loop.
    while (!(jpeg.at(frame) == 0xFF && (jpeg.at(frame + 1) == 0xC0 || jpeg.at(frame + 1) == 0xC2)))
        ++frame;
    // Length, precision, then height and width, big-endian.
    jpeg.at(frame + 5) = static_cast<std::uint8_t>(height >> 8);
    jpeg.at(frame + 6) = static_cast<std::uint8_t>(height & 0xFF);
    // A width of 4097 is 0x1001 and is stored as 0x10, 0x01.
    jpeg.at(frame + 7) = static_cast<std::uint8_t>(width >> 8);
    jpeg.at(frame + 8) = static_cast<std::uint8_t>(width & 0xFF);
    return jpeg;
}

TJpegBytes WithScans(TJpegBytes jpeg, int scans) {
    const std::size_t scan = FindMarker(jpeg, 0xDA);
    std::size_t end = scan + 2;
    while (!(jpeg.at(end) == 0xFF && jpeg.at(end + 1) != 0x00 && (jpeg.at(end + 1) & 0xF8) != 0xD0))
        ++end; // the next marker that is neither a stuffed byte nor a restart
    const TJpegBytes firstScan(jpeg.begin() + scan, jpeg.begin() + end);
    const int repeats = scans - ScanCount(jpeg);
    if (repeats < 0)
        throw std::invalid_argument("the file has more scans already");
    TJpegBytes added;
    for (int i = 0; i < repeats; ++i)
        added.insert(added.end(), firstScan.begin(), firstScan.end());
    // The copies go directly behind the original scan, before any tables that later scans bring
    // can replace those it was coded with.
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
    return jpeg;
}

int ScanCount(const TJpegBytes& jpeg) {
    int scans = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        scans += jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA;
    return scans;
}

testing::AssertionResult IsNear(const std::vector<std::uint8_t>& pixels, std::size_t index,
                                TRgb colour, int tolerance) {
    // Pixel index ends at byte (index + 1) * 4: with 1024 bytes, 255 is the last valid index.
    if ((index + 1) * 4 > pixels.size())
        return testing::AssertionFailure() << "pixel " << index << " is past the end";
    const std::uint8_t* p = pixels.data() + index * 4;
    // The bytes promote to int before subtracting, so a negative difference reaches abs intact.
    // Alpha gets no tolerance.
    if (std::abs(p[0] - colour.R) <= tolerance && std::abs(p[1] - colour.G) <= tolerance &&
        std::abs(p[2] - colour.B) <= tolerance && p[3] == 255)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "pixel " << index << " is (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]}
           << ", " << int{p[3]} << "), expected about (" << int{colour.R} << ", " << int{colour.G}
           << ", " << int{colour.B} << ", 255)";
}
