// Makes the program's three images, data/textures/floor.jpg, skydome.jpg and newtonstrip.jpg,
// from nothing but arithmetic and the DejaVu Sans Bold face: run it again and the same images
// come out. Usage: make_textures <output folder>
#include "textures/jpeg_encode.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TColour {
    float R, G, B;
};

TColour Mix(TColour a, TColour b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TColour Scale(TColour c, float f) {
    return {c.R * f, c.G * f, c.B * f};
}

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// An RGB image, top row first, as the JPEG encoder takes it.
class TImage {
public:
    TImage(int width, int height)
        : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Set(int x, int y, TColour c) {
        std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
        p[0] = ToByte(c.R);
        p[1] = ToByte(c.G);
        p[2] = ToByte(c.B);
    }

    void Save(const std::string& path, int quality) const {
        const auto jpeg = EncodeJpeg(width_, height_, TJpegColor::Rgb, rgb_, {.Quality = quality});
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(jpeg.data()),
                  static_cast<std::streamsize>(jpeg.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path);
        std::printf("%s: %d x %d, %zu bytes\n", path.c_str(), width_, height_, jpeg.size());
    }

private:
    static std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

// Lattice noise that repeats every `period` cells in x and y, so a texture built from it tiles
// without a seam.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, int periodX, int periodY, int seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(0, 1, x - static_cast<float>(x0));
    const float fy = Smooth(0, 1, y - static_cast<float>(y0));
    const auto at = [&](int ix, int iy) {
        return Hash(((ix % periodX) + periodX) % periodX, ((iy % periodY) + periodY) % periodY,
                    seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Several octaves of ValueNoise over u, v in [0, 1), periodic in both; about 0..1.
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

// Floor: 4 x 4 sandstone flags with grout between them, each flag its own shade, with a fine
// grain. The grout is split across the image's edges, so the tile repeats seamlessly.
TImage MakeFloor() {
    constexpr int Size = 256;
    constexpr int Flags = 4;
    constexpr float Grout = 0.035f; // half the joint width, in flag widths
    const TColour stone{0.80f, 0.70f, 0.55f};
    const TColour groutColour{0.36f, 0.33f, 0.30f};
    TImage image(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / Size;
            const float v = (static_cast<float>(y) + 0.5f) / Size;
            const int fx = static_cast<int>(u * Flags);
            const int fy = static_cast<int>(v * Flags);
            const float cu = u * Flags - static_cast<float>(fx); // 0..1 across the flag
            const float cv = v * Flags - static_cast<float>(fy);
            const float edge = std::min(std::min(cu, 1 - cu), std::min(cv, 1 - cv));
            const float inFlag = Smooth(Grout, Grout + 0.02f, edge);
            const float shade = 0.88f + 0.16f * Hash(fx, fy, 7);
            const float mottle = Fractal(u, v, 8, 8, 4, 11);
            const float grain = Hash(x, y, 3) - 0.5f;
            const float bevel = 1.0f - 0.12f * (1.0f - Smooth(Grout, Grout + 0.08f, edge));
            TColour flag = Scale(stone, shade * (0.82f + 0.3f * mottle) * bevel);
            flag = Mix(flag, Scale(flag, 1.0f + grain * 0.5f), 0.25f);
            const TColour joint = Scale(groutColour, 0.9f + 0.2f * mottle + 0.1f * grain);
            image.Set(x, y, Mix(joint, flag, inFlag));
        }
    return image;
}

// Sky for the dome: the top row is the zenith, the middle row the horizon, the bottom row the
// pole below the ground. The left and right edges meet; clouds thin out towards the zenith,
// where the dome's columns converge.
TImage MakeSky() {
    constexpr int Width = 512;
    constexpr int Height = 256;
    const TColour zenith{0.10f, 0.24f, 0.55f};
    const TColour high{0.25f, 0.47f, 0.80f};
    const TColour horizon{0.75f, 0.84f, 0.93f};
    const TColour haze{0.60f, 0.68f, 0.78f};
    const TColour ground{0.17f, 0.21f, 0.29f};
    const TColour cloudLight{1.0f, 0.99f, 0.97f};
    const TColour cloudShade{0.66f, 0.70f, 0.78f};
    const float sunU = 0.3f;
    const float sunHeight = 0.18f; // above the horizon, as a fraction of the half-height
    TImage image(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / Width;
            // +1 at the zenith, 0 at the horizon, -1 at the bottom pole.
            const float h = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / Height;
            TColour c;
            if (h >= 0) {
                c = Mix(horizon, high, Smooth(0.0f, 0.45f, h));
                c = Mix(c, zenith, Smooth(0.35f, 1.0f, h));
                // Clouds: stretched along the horizon, fading out near the zenith.
                const float n = Fractal(u, h * 0.5f, 8, 4, 5, 21);
                const float cover = Smooth(0.44f, 0.64f, n) * (1.0f - Smooth(0.45f, 0.85f, h)) *
                                    Smooth(0.0f, 0.06f, h);
                const float body = Fractal(u, h * 0.5f, 12, 6, 3, 37);
                const TColour cloud = Mix(cloudShade, cloudLight, Smooth(0.3f, 0.7f, body));
                c = Mix(c, cloud, cover * 0.9f);
                // A soft glow around the sun's bearing, periodic in u.
                const float du = std::min(std::abs(u - sunU), 1.0f - std::abs(u - sunU)) * 4.0f;
                const float dh = h - sunHeight;
                const float d2 = du * du + dh * dh * 4.0f;
                const float glow = 0.35f / (1.0f + 60.0f * d2) + 0.6f / (1.0f + 2500.0f * d2);
                c = Mix(c, TColour{1.0f, 0.96f, 0.85f}, std::min(glow, 1.0f));
            } else {
                c = Mix(haze, ground, Smooth(0.0f, 0.3f, -h));
                c = Scale(c, 0.92f + 0.12f * Fractal(u, -h, 16, 4, 3, 53));
            }
            image.Set(x, y, c);
        }
    return image;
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
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans")
        path = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    if (path.empty())
        throw std::runtime_error("DejaVu Sans Bold not found (package fonts-dejavu-core)");
    return path;
}

// Glyph coverage of text, 0..1, in a width x height field, centred.
std::vector<float> RenderText(const std::string& text, int width, int height, int pixelSize) {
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
    std::vector<float> coverage(static_cast<std::size_t>(width) * height, 0.0f);
    int inkLeft = 1 << 20, inkRight = -(1 << 20), inkTop = 1 << 20, inkBottom = -(1 << 20);
    for (int pass = 0; pass < 2; ++pass) {
        const int offsetX = pass == 0 ? 0 : (width - (inkRight - inkLeft)) / 2 - inkLeft;
        const int offsetY = pass == 0 ? 0 : (height - (inkBottom - inkTop)) / 2 - inkTop;
        long penX = 0; // 26.6 fixed point
        FT_UInt previous = 0;
        for (const char ch : text) {
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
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
                    float& cell = coverage[static_cast<std::size_t>(y) * width + x];
                    cell = std::max(cell, g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f);
                }
            penX += g->advance.x;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return coverage;
}

// The logo strip, 150:39: "Vorrix" in a gold-to-white gradient with a faint warm glow, on
// black (the overlay adds it onto the scene, so black leaves the scene as it is).
TImage MakeLogo() {
    constexpr int Width = 300;
    constexpr int Height = 78;
    const std::vector<float> ink = RenderText("Vorrix", Width, Height, 56);
    // The glow: the ink spread by a box blur, run three times (close to a Gaussian).
    std::vector<float> glow = ink;
    for (int round = 0; round < 3; ++round) {
        constexpr int R = 3;
        std::vector<float> next(glow.size(), 0.0f);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                float sum = 0;
                for (int dy = -R; dy <= R; ++dy)
                    for (int dx = -R; dx <= R; ++dx) {
                        const int sx = std::clamp(x + dx, 0, Width - 1);
                        const int sy = std::clamp(y + dy, 0, Height - 1);
                        sum += glow[static_cast<std::size_t>(sy) * Width + sx];
                    }
                next[static_cast<std::size_t>(y) * Width + x] = sum / ((2 * R + 1) * (2 * R + 1));
            }
        glow = std::move(next);
    }
    const TColour gold{1.0f, 0.72f, 0.25f};
    const TColour white{1.0f, 0.98f, 0.92f};
    const TColour ember{0.55f, 0.22f, 0.04f};
    TImage image(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * Width + x;
            const TColour fill =
                Mix(white, gold, Smooth(0.2f, 0.85f, static_cast<float>(y) / Height));
            const TColour halo = Scale(ember, std::min(1.0f, glow[i] * 1.6f));
            image.Set(x, y, Mix(halo, fill, ink[i]));
        }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = argv[1];
        MakeFloor().Save(folder + "/floor.jpg", 90);
        MakeSky().Save(folder + "/skydome.jpg", 90);
        MakeLogo().Save(folder + "/newtonstrip.jpg", 95);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_textures: %s\n", e.what());
        return 1;
    }
    return 0;
}
