// Reads back the colour buffer for pixel probes: window coordinates, origin bottom-left.
#pragma once

#include <GL/gl.h>
#include <array>
#include <cstddef>
#include <vector>

using Rgb = std::array<int, 3>;

// The pixels of [x0, x1) x [y0, y1), row by row from the bottom.
inline std::vector<Rgb> ReadRegion(int x0, int y0, int x1, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    std::vector<GLubyte> data(static_cast<std::size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, data.data());
    std::vector<Rgb> pixels;
    for (std::size_t i = 0; i < data.size(); i += 3)
        pixels.push_back({data[i], data[i + 1], data[i + 2]});
    return pixels;
}

inline Rgb ReadPixel(int x, int y) {
    return ReadRegion(x, y, x + 1, y + 1)[0];
}

inline bool IsWhite(const Rgb& p) {
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}
inline bool IsBlack(const Rgb& p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

template <typename Predicate> int CountPixels(int x0, int y0, int x1, int y1, Predicate predicate) {
    int count = 0;
    for (const Rgb& p : ReadRegion(x0, y0, x1, y1))
        count += predicate(p) ? 1 : 0;
    return count;
}
