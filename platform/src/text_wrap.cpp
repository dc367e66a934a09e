#include "platform/text_wrap.h"

namespace {

using Measure = std::function<int(std::u32string_view)>;

std::u32string_view TrimTrailingSpaces(std::u32string_view s) {
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}

// Breaks one paragraph (no line breaks in it) into lines.
void WrapParagraph(std::u32string_view paragraph, int maxWidth, const Measure& widthOf,
                   std::vector<std::u32string>& lines) {
    if (paragraph.empty()) {
        lines.emplace_back();
        return;
    }
    std::size_t start = 0;
    while (start < paragraph.size()) {
        const std::u32string_view rest = paragraph.substr(start);
        // The longest start of rest that fits, but never less than one character.
        std::size_t fit = 1;
        while (fit < rest.size() && widthOf(rest.substr(0, fit + 1)) <= maxWidth)
            ++fit;
        if (fit == rest.size()) {
            lines.emplace_back(rest);
            return;
        }
        // Break at the last space within or right after what fits; a word alone is cut.
        std::size_t end = fit;
        if (rest[fit] != U' ') {
            const std::size_t space = rest.substr(0, fit).find_last_of(U' ');
            if (space != std::u32string_view::npos &&
                !TrimTrailingSpaces(rest.substr(0, space)).empty())
                end = space;
        }
        lines.emplace_back(TrimTrailingSpaces(rest.substr(0, end)));
        start += end;
        while (start < paragraph.size() && paragraph[start] == U' ')
            ++start;
    }
}

} // namespace

std::vector<std::u32string> WrapText(std::u32string_view text, int maxWidth,
                                     const Measure& widthOf) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find(U'\n', start);
        std::u32string_view paragraph = text.substr(start, newline - start);
        if (!paragraph.empty() && paragraph.back() == U'\r')
            paragraph.remove_suffix(1);
        WrapParagraph(paragraph, maxWidth, widthOf, lines);
        if (newline == std::u32string_view::npos)
            return lines;
        start = newline + 1;
    }
}
