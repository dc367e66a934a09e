// The bitmap font: the platform's font code picks the face and renders each Windows-1252 code
// at a 12-pixel cell height, and each glyph is compiled once into a glBitmap display list.
#include "render/bitmap_font.h"

#include "platform/checked_math.h"
#include "platform/font_face.h"
#include "render/windows1252.h"

#include <GL/gl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kCodeCount = 256;
constexpr int kCellHeightPx = 12; // ascent + descent, as a desktop font's cell height

// Renders the glyph for codePoint, or nothing when the face has none.
std::optional<TGlyphMask> RasteriseGlyph(const TFontFace& face, char32_t codePoint) {
    const std::optional<TGlyphImage> image =
        face.RenderGlyph(codePoint, TGlyphRendering::Monochrome);
    if (!image)
        return std::nullopt;
    TGlyphMask glyph;
    glyph.Width = image->Width;
    glyph.Height = image->Height;
    glyph.OriginX = static_cast<float>(-image->Left);
    glyph.OriginY = static_cast<float>(glyph.Height - image->Top);
    glyph.Advance = static_cast<float>(image->Advance);
    const int rowBytes = (glyph.Width + 7) / 8;
    glyph.Bits.assign(static_cast<std::size_t>(rowBytes) * glyph.Height, 0);
    for (int row = 0; row < glyph.Height; ++row) {
        const std::uint8_t* in =
            image->Coverage.data() + static_cast<std::size_t>(row) * glyph.Width;
        GLubyte* out =
            glyph.Bits.data() + static_cast<std::size_t>(glyph.Height - 1 - row) * rowBytes;
        for (int x = 0; x < glyph.Width; ++x)
            if (in[x] != 0)
                out[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    }
    return glyph;
}

void CompileGlyphList(GLuint list, const TGlyphMask& glyph) {
    // An empty bitmap still needs a valid pointer: some drivers refuse a null one in a list.
    static const GLubyte kNoBits = 0;
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.Width, glyph.Height, glyph.OriginX, glyph.OriginY, glyph.Advance, 0,
             glyph.Bits.empty() ? &kNoBits : glyph.Bits.data());
    glEndList();
}

// The character a code shows, or nothing for the control and undefined codes.
std::optional<char32_t> PrintableCodePoint(int code) {
    if (code < 0x20 || code == 0x7F)
        return std::nullopt;
    return Windows1252ToUnicode(static_cast<std::uint8_t>(code));
}

} // namespace

std::vector<TGlyphMask> RasteriseFont(const std::string& faceName) {
    const std::unique_ptr<TFontFace> face = TFontFace::Open(faceName, kCellHeightPx);
    if (!face) {
        // Nothing to report to the user: the overlay text just stays empty.
        std::cerr << "Vorrix: no usable font for \"" << faceName << "\"; text is not drawn\n";
        return {};
    }
    // Codes the face cannot show (controls, undefined codes) draw nothing and advance like a
    // space, so the text after them stays readable.
    TGlyphMask blank;
    if (const auto space = RasteriseGlyph(*face, U' '))
        blank.Advance = space->Advance;
    std::vector<TGlyphMask> masks;
    masks.reserve(kCodeCount);
    for (int code = 0; code < kCodeCount; ++code) {
        const std::optional<char32_t> codePoint = PrintableCodePoint(code);
        std::optional<TGlyphMask> glyph;
        if (codePoint)
            glyph = RasteriseGlyph(*face, *codePoint);
        masks.push_back(glyph ? std::move(*glyph) : blank);
    }
    return masks;
}

std::uint32_t CompileFont(std::span<const TGlyphMask> masks) {
    const GLuint fontBase = glGenLists(kCodeCount);
    if (fontBase == 0)
        return fontBase;
    // Display lists copy the bitmaps when compiled, with the unpack state in effect then.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (std::size_t code = 0; code < masks.size() && code < std::size_t{kCodeCount}; ++code)
        CompileGlyphList(fontBase + static_cast<GLuint>(code), masks[code]);
    glPopClientAttrib();
    return fontBase;
}

std::uint32_t BuildFont(const std::string& faceName) {
    return CompileFont(RasteriseFont(faceName));
}

TFontMetrics MeasureFont(const std::string& faceName) {
    TFontMetrics metrics;
    const std::unique_ptr<TFontFace> face = TFontFace::Open(faceName, kCellHeightPx);
    if (!face)
        return metrics;
    metrics.Ascent = face->Ascent();
    metrics.Descent = kCellHeightPx - metrics.Ascent;
    const std::vector<TGlyphMask> masks = RasteriseFont(faceName);
    for (std::size_t code = 0; code < masks.size() && code < metrics.Advances.size(); ++code)
        metrics.Advances[code] = static_cast<std::int32_t>(masks[code].Advance);
    return metrics;
}

void PrintText(std::uint32_t fontBase, std::int32_t x, std::int32_t y, std::string_view text) {
    const auto length = CheckedNarrow<GLsizei>(text.size()); // before any GL call
    glPushAttrib(GL_LIST_BIT);
    glRasterPos2i(x, y);
    glListBase(fontBase);
    glCallLists(length, GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}
