/*
 * Computes noise, text coverage and colours on the CPU, as plain values and fields of floats. Hash
 * gives ValueNoise its lattice values, and Fractal sums several layers of that noise into a tiling
 * pattern. RenderText draws a string through FreeType into a coverage field, with the font file
 * located by fontconfig, and Glow blurs such a field. LogoColour turns one ink and one glow value
 * into a colour by way of Smooth, Mix and Scale. Nothing is kept between calls, so equal arguments
 * give equal noise.
 */
#include "tools/drawing.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

// Gives a at t = 0 and b at t = 1; t is not clamped, so values outside that range extrapolate.
TColour Mix(TColour a, TColour b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TColour Scale(TColour c, float f) {
    return {c.R * f, c.G * f, c.B * f};
}

// Eases from 0 to 1 with a flat slope at both ends; between edges 0 and 1, x = 0.25 gives 0.0625 *
// 2.5 = 0.15625. The edges must differ, because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Works in unsigned arithmetic, where overflow wraps by definition. The low 24 bits fit a float
// exactly, so the result runs from 0 to 1, both included.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

namespace {

// Lattice noise that repeats every `period` cells in x and y, so a texture built from it tiles
// without a seam.
float ValueNoise(float x, float y, int periodX, int periodY, int seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    // Eased fractions make the slope zero at the lattice points, which hides creases between
    // cells.
    const float fx = Smooth(0, 1, x - static_cast<float>(x0));
    const float fy = Smooth(0, 1, y - static_cast<float>(y0));
    // The remainder of a negative number is negative in C++, hence the second step: with period 4,
    // cell -1 gives -1, then 3, the same value as the last cell. Periods must be positive.
    const auto at = [&](int ix, int iy) {
        return Hash(((ix % periodX) + periodX) % periodX, ((iy % periodY) + periodY) % periodY,
                    seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

std::string FindBoldSans() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // Fontconfig answers with the nearest font it has, so the family name is compared to turn down
    // a substitute.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans")
        path = reinterpret_cast<const char*>(file);
    // The file string belongs to match, so path has to hold its own copy before this.
    if (match)
        FcPatternDestroy(match);
    if (path.empty())
        throw std::runtime_error("DejaVu Sans Bold not found (package fonts-dejavu-core)");
    return path;
}

} // namespace

// Each octave doubles the cell count and halves the weight: baseX 4 with 3 octaves uses 4, 8 and
// 16 cells, weighted 1, 0.5 and 0.25. Periods equal the cell counts, so the sum repeats whenever u
// or v grows by 1. Dividing by the total weight keeps it within 0 to 1; octaves must be at least
// 1, or that total is zero.
float Fractal(float u, float v, int baseX, int baseY, int octaves, int seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        const int px = baseX << o;
        const int py = baseY << o;
        sum += amplitude * ValueNoise(u * px, v * py, px, py, seed + o);
        weight += amplitude;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

TField RenderText(const char* text, int width, int height, int pixelSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType did not start");
    FT_Face face = nullptr;
    const std::string font = FindBoldSans();
    if (FT_New_Face(library, font.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open " + font);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    // Two passes: measure the ink, then draw it centred.
    TField coverage{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
    // Bounds start inside out, so the first glyph with ink replaces all four.
    int inkLeft = 1 << 20, inkRight = -(1 << 20), inkTop = 1 << 20, inkBottom = -(1 << 20);
    for (int pass = 0; pass < 2; ++pass) {
        // Subtracting inkLeft moves the ink to the margin. Ink from 3 to 43 in a width of 100
        // gives 30 - 3 = 27, so it is drawn from 30 to 70.
        const int offsetX = pass == 0 ? 0 : (width - (inkRight - inkLeft)) / 2 - inkLeft;
        const int offsetY = pass == 0 ? 0 : (height - (inkBottom - inkTop)) / 2 - inkTop;
        long penX = 0; // 26.6 fixed point
        FT_UInt previous = 0;
        for (const char* ch = text; *ch != '\0'; ++ch) {
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(*ch));
            if (previous != 0 && FT_HAS_KERNING(face)) {
                FT_Vector kern{};
                FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
                penX += kern.x;
            }
            previous = index;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot g = face->glyph;
            const int left = static_cast<int>(penX >> 6) + g->bitmap_left;
            // FreeType counts bitmap_top upwards from the baseline while rows here grow downwards,
            // hence the sign.
            const int top = -g->bitmap_top; // baseline at y = 0
            const int rows = static_cast<int>(g->bitmap.rows);
            const int cols = static_cast<int>(g->bitmap.width);
            if (pass == 0 && rows > 0 && cols > 0) {
                inkLeft = std::min(inkLeft, left);
                inkRight = std::max(inkRight, left + cols);
                inkTop = std::min(inkTop, top);
                inkBottom = std::max(inkBottom, top + rows);
            }
            for (int r = 0; pass == 1 && r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const int x = left + c + offsetX;
                    const int y = top + r + offsetY;
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    float& cell = coverage.Values[static_cast<std::size_t>(y) * width + x];
                    // Taking the larger value keeps overlapping glyph boxes from erasing each
                    // other and coverage from passing 1.
                    cell = std::max(cell, g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f);
                }
            penX += g->advance.x;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

// Three box blurs in a row come close to a Gaussian and spread ink up to 3 * radius cells along
// each axis. The work per cell grows with the square of the radius.
TField Glow(const TField& field, int radius) {
    TField glow = field;
    const int w = field.Width, h = field.Height;
    const float area = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
    for (int round = 0; round < 3; ++round) {
        // Each round writes to a separate field, so sums never mix in cells already blurred in
        // that round.
        TField next{w, h, std::vector<float>(glow.Values.size(), 0.0f)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx)
                        sum += glow.At(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                next.Values[static_cast<std::size_t>(y) * w + x] = sum / area;
            }
        glow = std::move(next);
    }
    return glow;
}

// The fill is white up to depth 0.2 and gold from 0.85 on. The halo reaches full ember at glow
// 0.625, and ink then covers it in proportion.
TColour LogoColour(float ink, float glow, float depth) {
    const TColour gold{1.0f, 0.72f, 0.25f};
    const TColour white{1.0f, 0.98f, 0.92f};
    const TColour ember{0.55f, 0.22f, 0.04f};
    const TColour fill = Mix(white, gold, Smooth(0.2f, 0.85f, depth));
    const TColour halo = Scale(ember, std::min(1.0f, glow * 1.6f));
    return Mix(halo, fill, ink);
}
