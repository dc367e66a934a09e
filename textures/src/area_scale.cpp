/*
 * Maps each new pixel back to a rectangle of stepX by stepY source cells and adds up the bytes of
 * the cells it touches, each weighted by the area they share. Dividing by the rectangle's area
 * then gives the mean. Rows 10, 20, 60 wide scaled from 3 pixels to 2 have stepX 1.5 and become 20
 * / 1.5 = 13 and 70 / 1.5 = 46.
 */
#include "area_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The share of source cell k (spanning [k, k + 1)) that lies inside [from, to).
double Overlap(int k, double from, double to) {
    // A cell that misses the range gives a negative difference, which the outer max turns into 0.
    return std::max(0.0, std::min(k + 1.0, to) - std::max(static_cast<double>(k), from));
}

} // namespace

std::vector<std::uint8_t> ScaleImageByArea(std::span<const std::uint8_t> pixels, int width,
                                           int height, int channels, int newWidth, int newHeight) {
    // Below 1 when enlarging, so one source cell then feeds several new pixels.
    const double stepX = static_cast<double>(width) / newWidth;
    const double stepY = static_cast<double>(height) / newHeight;
    const auto stride = static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(newWidth) * newHeight * stride);
    std::vector<double> sum(stride);
    for (int y = 0; y < newHeight; ++y) {
        const double top = y * stepY, bottom = (y + 1) * stepY;
        // Rounded up to include a partly covered last row: bottom 1.5 gives 2, so rows 0 and 1
        // count. The min stops a bottom rounded slightly above height from reading past the image.
        const int lastRow = std::min(height, static_cast<int>(std::ceil(bottom)));
        for (int x = 0; x < newWidth; ++x) {
            const double left = x * stepX, right = (x + 1) * stepX;
            const int lastColumn = std::min(width, static_cast<int>(std::ceil(right)));
            // The sums are shared by all pixels, so each one must start from zero.
            std::fill(sum.begin(), sum.end(), 0.0);
            for (int sy = static_cast<int>(top); sy < lastRow; ++sy) {
                const double rowShare = Overlap(sy, top, bottom);
                for (int sx = static_cast<int>(left); sx < lastColumn; ++sx) {
                    const double share = rowShare * Overlap(sx, left, right);
                    const std::uint8_t* source =
                        &pixels[(static_cast<std::size_t>(sy) * width + sx) * stride];
                    for (std::size_t c = 0; c < stride; ++c)
                        sum[c] += share * source[c];
                }
            }
            // Truncated, as GLU does; the margin keeps a whole value that double arithmetic
            // left a hair short from dropping by one.
            std::uint8_t* target = &out[(static_cast<std::size_t>(y) * newWidth + x) * stride];
            for (std::size_t c = 0; c < stride; ++c)
                target[c] = static_cast<std::uint8_t>(
                    std::clamp(sum[c] / (stepX * stepY) + 1e-6, 0.0, 255.0));
        }
    }
    return out;
}
