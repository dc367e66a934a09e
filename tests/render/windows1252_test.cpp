/*
 * Checks the code page conversions against fixed tables: single codes to Unicode, where an
 * undefined code gives an empty optional, and UTF-8 text to code page bytes, where whatever has no
 * code becomes a question mark.
 */
#include "render/windows1252.h"

#include <gtest/gtest.h>

namespace {

// Codes 0x80 to 0x9F are where the page departs from Latin-1; 0x7F and 0xA0 pin the edges of that
// range.
TEST(Windows1252ToUnicode, MapsTheCodePage) {
    const struct {
        std::uint8_t code;
        char32_t expected;
    } cases[] = {{0x00, 0x0000}, {0x41, U'A'},   {0x7F, 0x007F}, {0x80, 0x20AC},
                 {0x85, 0x2026}, {0x8C, 0x0152}, {0x93, 0x201C}, {0x99, 0x2122},
                 {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const auto& c : cases)
        EXPECT_EQ(Windows1252ToUnicode(c.code), std::optional<char32_t>(c.expected))
            << "code " << int{c.code};
}

TEST(Windows1252ToUnicode, LeavesTheFiveUndefinedCodesUnmapped) {
    for (std::uint8_t code : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(Windows1252ToUnicode(code).has_value()) << "code " << int{code};
}

TEST(Utf8ToWindows1252, KeepsWhatTheCodePageHasAndMarksTheRest) {
    const struct {
        const char* utf8;
        std::string expected;
    } cases[] = {
        {"/home/ana/Pictures", "/home/ana/Pictures"},
        {"/home/ana/Im\xC3\xA1genes", "/home/ana/Im\xE1genes"}, // a with acute: E1
        {"\xE2\x82\xAC and \xE2\x80\x9Cquotes\xE2\x80\x9D", "\x80 and \x93quotes\x94"},
        {"\xD0\x98\xD0\xB7", "??"}, // Cyrillic: not there
        {"bad \xFF byte", "bad ? byte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

} // namespace
