/*
 * Decodes UTF-8 into code points, putting U+FFFD for a stray byte or a sequence cut short instead
 * of failing.
 */
#include "platform/utf8.h"

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        int more = 0;
        char32_t c = lead;
        if (lead >= 0xF0 && lead < 0xF5) {
            more = 3;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            more = lead < 0xF0 ? 2 : -1;
            c = lead & 0x0F;
        } else if (lead >= 0xC2) {
            more = 1;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            more = -1;
        }
        if (more < 0) {
            out.push_back(U'\uFFFD');
            continue;
        }
        for (; more > 0; --more) {
            const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
            // The byte that breaks a sequence is not consumed: E2 82 41 gives U+FFFD, then A. The
            // end of the text reads as 0 and breaks it too.
            if ((next & 0xC0) != 0x80) {
                c = U'\uFFFD';
                break;
            }
            // C3 A9 becomes (3 << 6) | 0x29 = U+00E9.
            c = (c << 6) | (next & 0x3F);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}
