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

// One glyph as glBitmap wants it: rows bottom first, one bit per pixel, MSB leftmost, rows
// padded to whole bytes; origin and advance in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    float originX = 0; // from the bitmap's lower-left corner to the pen position
    float originY = 0;
    float advance = 0;
    std::vector<GLubyte> bits;
};

// Renders the glyph for codePoint, or nothing when the face has none.
std::optional<GlyphBitmap> RasteriseGlyph(const TFontFace& face, char32_t codePoint) {
    const std::optional<TGlyphImage> image =
        face.RenderGlyph(codePoint, TGlyphRendering::Monochrome);
    if (!image)
        return std::nullopt;
    GlyphBitmap glyph;
    glyph.width = image->Width;
    glyph.height = image->Height;
    glyph.originX = static_cast<float>(-image->Left);
    glyph.originY = static_cast<float>(glyph.height - image->Top);
    glyph.advance = static_cast<float>(image->Advance);
    const int rowBytes = (glyph.width + 7) / 8;
    glyph.bits.assign(static_cast<std::size_t>(rowBytes) * glyph.height, 0);
    for (int row = 0; row < glyph.height; ++row) {
        const std::uint8_t* in =
            image->Coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        GLubyte* out =
            glyph.bits.data() + static_cast<std::size_t>(glyph.height - 1 - row) * rowBytes;
        for (int x = 0; x < glyph.width; ++x)
            if (in[x] != 0)
                out[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    }
    return glyph;
}

void CompileGlyphList(GLuint list, const GlyphBitmap& glyph) {
    // An empty bitmap still needs a valid pointer: some drivers refuse a null one in a list.
    static const GLubyte kNoBits = 0;
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.width, glyph.height, glyph.originX, glyph.originY, glyph.advance, 0,
             glyph.bits.empty() ? &kNoBits : glyph.bits.data());
    glEndList();
}

// The character a code shows, or nothing for the control and undefined codes.
std::optional<char32_t> PrintableCodePoint(int code) {
    if (code < 0x20 || code == 0x7F)
        return std::nullopt;
    return Windows1252ToUnicode(static_cast<std::uint8_t>(code));
}

// Codes the face cannot show (controls, undefined codes) draw nothing and advance like a
// space, so the text after them stays readable.
GlyphBitmap BlankGlyph(const TFontFace& face) {
    GlyphBitmap blank;
    if (const auto space = RasteriseGlyph(face, U' '))
        blank.advance = space->advance;
    return blank;
}

// The glyph the list of code shows.
GlyphBitmap CodeGlyph(const TFontFace& face, int code, const GlyphBitmap& blank) {
    const std::optional<char32_t> codePoint = PrintableCodePoint(code);
    std::optional<GlyphBitmap> glyph;
    if (codePoint)
        glyph = RasteriseGlyph(face, *codePoint);
    return glyph ? *glyph : blank;
}

void CompileFont(GLuint fontBase, const TFontFace& face) {
    const GlyphBitmap blank = BlankGlyph(face);
    // Display lists copy the bitmaps when compiled, with the unpack state in effect then.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int code = 0; code < kCodeCount; ++code)
        CompileGlyphList(fontBase + static_cast<GLuint>(code), CodeGlyph(face, code, blank));
    glPopClientAttrib();
}

} // namespace

std::uint32_t BuildFont(const std::string& faceName) {
    const GLuint fontBase = glGenLists(kCodeCount);
    if (fontBase == 0)
        return fontBase;
    const std::unique_ptr<TFontFace> face = TFontFace::Open(faceName, kCellHeightPx);
    if (!face) {
        // Nothing to report to the user: the overlay text just stays empty.
        std::cerr << "Vorrix: no usable font for \"" << faceName << "\"; text is not drawn\n";
        return fontBase;
    }
    CompileFont(fontBase, *face);
    return fontBase;
}

TFontMetrics MeasureFont(const std::string& faceName) {
    TFontMetrics metrics;
    const std::unique_ptr<TFontFace> face = TFontFace::Open(faceName, kCellHeightPx);
    if (!face)
        return metrics;
    metrics.Ascent = face->Ascent();
    metrics.Descent = kCellHeightPx - metrics.Ascent;
    const GlyphBitmap blank = BlankGlyph(*face);
    for (int code = 0; code < kCodeCount; ++code)
        metrics.Advances[static_cast<std::size_t>(code)] =
            static_cast<std::int32_t>(CodeGlyph(*face, code, blank).advance);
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
