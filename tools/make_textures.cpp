// Makes the program's images from nothing but arithmetic and the DejaVu Sans Bold face: run it
// again and the same files come out.
//   make_textures textures <folder>  floor.jpg, skydome.jpg and newtonstrip.jpg
//   make_textures icons <folder> <size>...  the icon as <size>.png for each size
#include "textures/jpeg_encode.h"
#include "tools/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

// An RGBA image, top row first, saved as PNG.
class TImageRGBA {
public:
    TImageRGBA(int width, int height)
        : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4) {}

    void Set(int x, int y, TColour c, float alpha) {
        std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] = ToByte(c.R);
        p[1] = ToByte(c.G);
        p[2] = ToByte(c.B);
        p[3] = ToByte(alpha);
    }

    // No time or text chunks: the same pixels give the same file.
    void Save(const std::string& path) const {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width_);
        image.height = static_cast<png_uint_32>(height_);
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgba_.data(), 0, nullptr))
            throw std::runtime_error("cannot write " + path + ": " + image.message);
        std::printf("%s: %d x %d\n", path.c_str(), width_, height_);
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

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

// The logo strip, 150:39: "Vorrix" in a gold-to-white gradient with a faint warm glow, on
// black (the overlay adds it onto the scene, so black leaves the scene as it is).
TImage MakeLogo() {
    constexpr int Width = 300;
    constexpr int Height = 78;
    const TField ink = RenderText("Vorrix", Width, Height, 56);
    const TField glow = Glow(ink, 3);
    TImage image(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.Set(x, y,
                      LogoColour(ink.At(x, y), glow.At(x, y), static_cast<float>(y) / Height));
    return image;
}

// The program's icon at size x size pixels, drawn afresh for each size so that small ones stay
// sharp: the logo's "V" with its glow on a rounded tile of night sky, transparent around it.
TImageRGBA MakeIcon(int size) {
    const float n = static_cast<float>(size);
    const float margin = n / 16;    // the room desktops expect around an icon's tile
    const float radius = n * 0.18f; // of the tile's corners
    const float rimWidth = std::max(1.0f, n / 32);
    const TColour skyTop{0.08f, 0.16f, 0.36f};
    const TColour skyBottom{0.01f, 0.02f, 0.05f};
    const TColour rim{0.42f, 0.52f, 0.72f};
    const TField ink = RenderText("V", size, size, static_cast<int>(std::lround(n * 0.78f)));
    const TField glow = Glow(ink, std::max(1, size / 26)); // as wide as the strip's, for its size
    TImageRGBA image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance from the pixel's centre to the tile's rounded outline.
            const float half = n / 2 - margin;
            const float qx = std::abs(static_cast<float>(x) + 0.5f - n / 2) - (half - radius);
            const float qy = std::abs(static_cast<float>(y) + 0.5f - n / 2) - (half - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            const float alpha = std::clamp(0.5f - distance, 0.0f, 1.0f);
            const float depth = static_cast<float>(y) / n;
            TColour tile = Mix(skyTop, skyBottom, Smooth(0.0f, 1.0f, depth));
            tile = Mix(rim, tile, Smooth(0.0f, rimWidth, -distance));
            // The logo adds onto what is behind it, as the overlay adds the strip to the scene.
            const float a = ink.At(x, y);
            const TColour logo = LogoColour(a, glow.At(x, y), depth);
            image.Set(
                x, y,
                {tile.R * (1 - a) + logo.R, tile.G * (1 - a) + logo.G, tile.B * (1 - a) + logo.B},
                alpha);
        }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (!(mode == "textures" && argc == 3) && !(mode == "icons" && argc > 3)) {
        std::fprintf(stderr, "usage: %s textures <folder> | icons <folder> <size>...\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = argv[2];
        if (mode == "textures") {
            MakeFloor().Save(folder + "/floor.jpg", 90);
            MakeSky().Save(folder + "/skydome.jpg", 90);
            MakeLogo().Save(folder + "/newtonstrip.jpg", 95);
        }
        for (int i = 3; mode == "icons" && i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 8 || size > 1024)
                throw std::runtime_error(std::string("no icon of size ") + argv[i]);
            MakeIcon(size).Save(folder + "/" + std::to_string(size) + ".png");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_textures: %s\n", e.what());
        return 1;
    }
    return 0;
}
