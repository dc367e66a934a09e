// Font faces for the program's own text: fontconfig finds the file for a face name (the
// desktop's default sans face where nothing matches it), FreeType sizes the face and renders
// its glyphs, either as plain on/off pixels or antialiased.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TGlyphRendering { Monochrome, Antialiased };

// One rendered glyph: coverage 0..255 per pixel, rows top first; monochrome glyphs have only
// 0 and 255.
struct TGlyphImage {
    int Width = 0;
    int Height = 0;
    int Left = 0;    // from the pen position right to the image's left column
    int Top = 0;     // from the baseline up to the image's top row
    int Advance = 0; // pen movement to the next glyph, whole pixels
    std::vector<std::uint8_t> Coverage;
};

class TFontFace {
public:
    // The face that best matches name at medium weight, upright and scalable, or the default
    // sans face where name cannot be met, sized so that ascent plus descent is cellHeightPx.
    // Null when no face can be loaded.
    static std::unique_ptr<TFontFace> Open(const std::string& name, int cellHeightPx);

    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    // The glyph for codePoint, or nothing when the face has none.
    std::optional<TGlyphImage> RenderGlyph(char32_t codePoint, TGlyphRendering rendering) const;

    // Pixels from the baseline up to the top of the cell, and from one baseline to the next.
    int Ascent() const;
    int LineHeight() const;

    // The pen movement over text rendered so; characters the face lacks count as nothing.
    int TextWidth(std::u32string_view text, TGlyphRendering rendering) const;

private:
    struct TFreeType;
    explicit TFontFace(std::unique_ptr<TFreeType> freeType);
    std::unique_ptr<TFreeType> freeType_;
};
