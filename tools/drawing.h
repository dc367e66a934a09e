// Drawing with arithmetic for the image generator: colours, smooth steps, tileable value noise,
// text coverage from the DejaVu Sans Bold face (FreeType), a soft glow, and the logo's colouring
// that the logo strip and the icons share.
#pragma once

#include <vector>

struct TColour {
    float R, G, B;
};

TColour Mix(TColour a, TColour b, float t);
TColour Scale(TColour c, float f);
float Smooth(float edge0, float edge1, float x);

// A value in [0, 1] for a lattice point; the same arguments always give the same value.
float Hash(int x, int y, int seed);
// Several octaves of lattice noise over u, v in [0, 1), repeating in both: about 0..1.
float Fractal(float u, float v, int baseX, int baseY, int octaves, int seed);

// A field of values, row after row, top row first.
struct TField {
    int Width = 0, Height = 0;
    std::vector<float> Values;
    float At(int x, int y) const { return Values[static_cast<std::size_t>(y) * Width + x]; }
};

// Glyph coverage (0..1) of text in DejaVu Sans Bold at pixelSize, its ink centred in a
// width x height field.
TField RenderText(const char* text, int width, int height, int pixelSize);

// The field spread by a box blur of the given radius, run three times (close to a Gaussian).
TField Glow(const TField& field, int radius);

// The logo's look at one pixel: a gold-to-white fill where the ink is (darker gold further down,
// `depth` 0 at the top to 1 at the bottom) over a warm ember halo from the glow, on black.
TColour LogoColour(float ink, float glow, float depth);
