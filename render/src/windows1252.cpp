/*
 * Converts between single Windows-1252 bytes and Unicode; encoding searches through the decoding
 * function, so both directions share one table.
 */
#include "render/windows1252.h"

#include "platform/utf8.h"

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks an undefined code.
constexpr char32_t kHighControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

} // namespace

std::optional<char32_t> Windows1252ToUnicode(std::uint8_t code) {
    if (code < 0x80 || code >= 0xA0)
        return char32_t{code};
    // Code 0x80 takes entry 0, giving U+20AC; 0x81 finds 0 and yields no value.
    const char32_t mapped = kHighControlRange[code - 0x80];
    if (mapped == 0)
        return std::nullopt;
    return mapped;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    for (const char32_t c : DecodeUtf8(text)) {
        char byte = '?';
        // Undefined codes give an empty optional, which equals no character, so a character
        // without a code stays '?'.
        for (int code = 0; code < 256; ++code)
            if (Windows1252ToUnicode(static_cast<std::uint8_t>(code)) == c) {
                byte = static_cast<char>(code);
                break;
            }
        out += byte;
    }
    return out;
}
