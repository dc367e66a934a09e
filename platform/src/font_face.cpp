/*
 * Finds a font file through fontconfig, opens it with FreeType at a given cell height, and gives
 * out glyph images and text measurements in whole pixels. Open is the way in: it returns a face
 * that is already sized, or null, so the other methods use the face without checking it. Rendering
 * and measuring both load into the face's single glyph slot, so each load replaces the one before.
 */
#include "platform/font_face.h"

#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <utility>
#include FT_FREETYPE_H

namespace {

constexpr int kWeightMedium = 500;
const char* const kDefaultFace = "sans-serif";

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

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
    // Substitution has to come before the match: the configuration's rules are applied first, then
    // defaults fill whatever the pattern still leaves unset.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // The path is copied here because file points into match, which is destroyed on return. If the
    // pattern has no index, the 0 set here stands.
    FontFile found{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    return found;
}

FT_Int32 LoadFlags(TGlyphRendering rendering) {
    // Outlines only: a face's embedded bitmaps come in fixed sizes that ignore the cell height.
    return FT_LOAD_NO_BITMAP |
           (rendering == TGlyphRendering::Monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
}

int AdvanceOf(FT_GlyphSlot slot) {
    // FreeType advances are in 1/64 pixel, so 600 is 9.375 and rounds to 9.
    return static_cast<int>(std::round(static_cast<float>(slot->advance.x) / 64.0f));
}

} // namespace

// The library and the face, released face first.
struct TFontFace::TFreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it must go first. Null checks let a half-built object
    // from a failed Open be destroyed too.
    ~TFreeType() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

TFontFace::TFontFace(std::unique_ptr<TFreeType> freeType) : freeType_(std::move(freeType)) {}

TFontFace::~TFontFace() = default;

std::unique_ptr<TFontFace> TFontFace::Open(const std::string& name, int cellHeightPx) {
    auto freeType = std::make_unique<TFreeType>();
    if (FT_Init_FreeType(&freeType->library) != 0)
        return nullptr;
    // The default face is tried when the named one yields no file, will not open or cannot be
    // scaled to the size.
    for (const std::string& family : {name, std::string(kDefaultFace)}) {
        const std::optional<FontFile> file = MatchFontFile(family);
        if (!file ||
            FT_New_Face(freeType->library, file->path.c_str(), file->index, &freeType->face) != 0)
            continue;
        // The height is in 1/64 pixel and covers ascender to descender, not just the em square; a
        // zero width takes the same scale as the height. A cell of 16 pixels asks for 1024.
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, cellHeightPx * 64, 0, 0};
        if (FT_IS_SCALABLE(freeType->face) && FT_Request_Size(freeType->face, &request) == 0)
            return std::unique_ptr<TFontFace>(new TFontFace(std::move(freeType)));
        // Clearing the pointer while closing the face keeps the destructor from releasing it a
        // second time if the next family fails.
        FT_Done_Face(std::exchange(freeType->face, nullptr));
    }
    return nullptr;
}

std::optional<TGlyphImage> TFontFace::RenderGlyph(char32_t codePoint,
                                                  TGlyphRendering rendering) const {
    const FT_Face face = freeType_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is the font's missing-glyph box, so an unmapped character gives no image instead of
    // a box.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | LoadFlags(rendering)) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    TGlyphImage glyph;
    glyph.Width = static_cast<int>(source.width);
    glyph.Height = static_cast<int>(source.rows);
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Advance = AdvanceOf(slot);
    glyph.Coverage.assign(static_cast<std::size_t>(glyph.Width) * glyph.Height, 0);
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int row = 0; row < glyph.Height; ++row) {
        // Rows are stepped by pitch, not width, since a row may be padded and a monochrome one
        // packs eight pixels to a byte.
        const unsigned char* in = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        std::uint8_t* out = glyph.Coverage.data() + static_cast<std::size_t>(row) * glyph.Width;
        for (int x = 0; x < glyph.Width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. A set
            // bit becomes 255, matching the grey scale.
            const unsigned level = mono ? ((in[x / 8] >> (7 - x % 8)) & 1) * 255u : in[x];
            // A monochrome glyph stays two-level even where the face gave grey levels.
            out[x] = static_cast<std::uint8_t>(
                rendering == TGlyphRendering::Monochrome ? (level >= 128 ? 255 : 0) : level);
        }
    }
    return glyph;
}

int TFontFace::Ascent() const {
    // Adding 63 before dividing rounds a positive 1/64 pixel value up: 833 gives 14, while 832
    // gives exactly 13.
    return static_cast<int>((freeType_->face->size->metrics.ascender + 63) / 64);
}

int TFontFace::LineHeight() const {
    return static_cast<int>((freeType_->face->size->metrics.height + 63) / 64);
}

// Sums the same rounded advances RenderGlyph reports, without kerning, so the width agrees with
// glyphs placed one after another in the same rendering mode. Characters that are unmapped or fail
// to load add nothing.
int TFontFace::TextWidth(std::u32string_view text, TGlyphRendering rendering) const {
    const FT_Face face = freeType_->face;
    int width = 0;
    for (const char32_t c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index != 0 && FT_Load_Glyph(face, index, LoadFlags(rendering)) == 0)
            width += AdvanceOf(face->glyph);
    }
    return width;
}
