// The bitmap font: fontconfig picks the face, FreeType rasterises each Windows-1252 code at a
// 12-pixel cell height, and each glyph is compiled once into a glBitmap display list.
#include "render/bitmap_font.h"

#include "platform/checked_math.h"
#include "render/windows1252.h"

#include <GL/gl.h>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kCodeCount = 256;
constexpr int kCellHeightPx = 12; // ascent + descent, as a desktop font's cell height
constexpr int kWeightMedium = 500;
const char* const kDefaultFace = "sans-serif";

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;

struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

struct FontFile {
    std::string path;
    int index = 0;
};

// The file fontconfig matches best for the family at medium weight, upright, scalable.
std::optional<FontFile> MatchFontFile(const std::string& family) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        static_cast<int>(FcWeightFromOpenType(kWeightMedium)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontFile found{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    return found;
}

// The requested face sized to the cell height, or the default sans face where the request
// cannot be met; null when neither can be loaded.
FacePtr OpenFace(FT_Library library, const std::string& faceName) {
    for (const std::string& family : {faceName, std::string(kDefaultFace)}) {
        const std::optional<FontFile> file = MatchFontFile(family);
        if (!file)
            continue;
        FT_Face raw = nullptr;
        if (FT_New_Face(library, file->path.c_str(), file->index, &raw) != 0)
            continue;
        FacePtr face(raw);
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, kCellHeightPx * 64, 0, 0};
        if (FT_IS_SCALABLE(face.get()) && FT_Request_Size(face.get(), &request) == 0)
            return face;
    }
    return nullptr;
}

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
std::optional<GlyphBitmap> RasteriseGlyph(FT_Face face, char32_t codePoint) {
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    GlyphBitmap glyph;
    glyph.width = static_cast<int>(source.width);
    glyph.height = static_cast<int>(source.rows);
    glyph.originX = static_cast<float>(-slot->bitmap_left);
    glyph.originY = static_cast<float>(glyph.height - slot->bitmap_top);
    glyph.advance = std::round(static_cast<float>(slot->advance.x) / 64.0f);
    const int rowBytes = (glyph.width + 7) / 8;
    glyph.bits.assign(static_cast<std::size_t>(rowBytes) * glyph.height, 0);
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* in = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        GLubyte* out =
            glyph.bits.data() + static_cast<std::size_t>(glyph.height - 1 - row) * rowBytes;
        for (int x = 0; x < glyph.width; ++x) {
            const bool on = source.pixel_mode == FT_PIXEL_MODE_MONO ? (in[x / 8] >> (7 - x % 8)) & 1
                                                                    : in[x] >= 128;
            if (on)
                out[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
        }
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

void CompileFont(GLuint fontBase, FT_Face face) {
    // Codes the face cannot show (controls, undefined codes) draw nothing and advance like a
    // space, so the text after them stays readable.
    GlyphBitmap blank;
    if (const auto space = RasteriseGlyph(face, U' '))
        blank.advance = space->advance;
    // Display lists copy the bitmaps when compiled, with the unpack state in effect then.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int code = 0; code < kCodeCount; ++code) {
        const std::optional<char32_t> codePoint = PrintableCodePoint(code);
        std::optional<GlyphBitmap> glyph;
        if (codePoint)
            glyph = RasteriseGlyph(face, *codePoint);
        CompileGlyphList(fontBase + static_cast<GLuint>(code), glyph ? *glyph : blank);
    }
    glPopClientAttrib();
}

} // namespace

std::uint32_t BuildFont(const std::string& faceName) {
    const GLuint fontBase = glGenLists(kCodeCount);
    FT_Library rawLibrary = nullptr;
    if (fontBase == 0 || FT_Init_FreeType(&rawLibrary) != 0)
        return fontBase;
    LibraryPtr library(rawLibrary);
    const FacePtr face = OpenFace(library.get(), faceName);
    if (!face) {
        // Nothing to report to the user: the overlay text just stays empty.
        std::cerr << "Vorrix: no usable font for \"" << faceName << "\"; text is not drawn\n";
        return fontBase;
    }
    CompileFont(fontBase, face.get());
    return fontBase;
}

void PrintText(std::uint32_t fontBase, std::int32_t x, std::int32_t y, std::string_view text) {
    const auto length = CheckedNarrow<GLsizei>(text.size()); // before any GL call
    glPushAttrib(GL_LIST_BIT);
    glRasterPos2i(x, y);
    glListBase(fontBase);
    glCallLists(length, GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}
