#include "render/windows1252.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
