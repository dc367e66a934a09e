// Font faces: found by name with the default sans face behind it, sized to the cell, and
// rendered either two-level or antialiased.
#include "platform/font_face.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(FontFace, RendersMonochromeOrAntialiasedGlyphsOfTheRequestedCell) {
    const auto face = TFontFace::Open("sans-serif", 16);
    ASSERT_NE(face, nullptr) << "no sans face installed";
    EXPECT_GE(face->LineHeight(), 16);
    EXPECT_LE(face->LineHeight(), 20);
    EXPECT_GT(face->Ascent(), 8);
    EXPECT_LT(face->Ascent(), 16);

    const auto mono = face->RenderGlyph(U'O', TGlyphRendering::Monochrome);
    const auto smooth = face->RenderGlyph(U'O', TGlyphRendering::Antialiased);
    ASSERT_TRUE(mono && smooth);
    for (const TGlyphImage* glyph : {&*mono, &*smooth}) {
        EXPECT_EQ(glyph->Coverage.size(), static_cast<std::size_t>(glyph->Width) * glyph->Height);
        EXPECT_GT(glyph->Top, 8); // a capital stands well above the baseline
        EXPECT_GT(glyph->Advance, glyph->Width / 2);
    }
    const auto isGrey = [](std::uint8_t level) { return level != 0 && level != 255; };
    EXPECT_FALSE(std::any_of(mono->Coverage.begin(), mono->Coverage.end(), isGrey));
    EXPECT_TRUE(std::any_of(smooth->Coverage.begin(), smooth->Coverage.end(), isGrey));

    // A wide letter is wider than a narrow one, and a text as wide as its letters' advances.
    const auto w = face->RenderGlyph(U'W', TGlyphRendering::Antialiased);
    const auto i = face->RenderGlyph(U'i', TGlyphRendering::Antialiased);
    ASSERT_TRUE(w && i);
    EXPECT_GT(w->Advance, i->Advance);
    EXPECT_EQ(face->TextWidth(U"Wi", TGlyphRendering::Antialiased), w->Advance + i->Advance);
}

TEST(FontFace, AnUnknownNameFallsBackToTheDefaultSansFace) {
    const auto face = TFontFace::Open("No Such Face 4d1c", 12);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->RenderGlyph(U'A', TGlyphRendering::Monochrome));
    // A code point no face has draws nothing and takes no room.
    EXPECT_FALSE(face->RenderGlyph(U'\U0010FFFD', TGlyphRendering::Monochrome));
    EXPECT_EQ(face->TextWidth(U"\U0010FFFD", TGlyphRendering::Antialiased), 0);
}
