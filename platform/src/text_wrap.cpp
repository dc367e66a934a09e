#include "platform/text_wrap.h"

#include <algorithm>

namespace {

using Measure = std::function<int(char32_t)>;

std::u32string_view TrimTrailingSpaces(std::u32string_view s) {
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}

// Breaks one paragraph (no line breaks in it) into lines, until lines holds limit of them.
void WrapParagraph(std::u32string_view paragraph, int maxWidth, const Measure& widthOf,
                   std::size_t limit, std::vector<std::u32string>& lines) {
    if (paragraph.empty()) {
        lines.emplace_back();
        return;
    }
    std::size_t start = 0;
    while (start < paragraph.size() && lines.size() < limit) {
        const std::u32string_view rest = paragraph.substr(start);
        // The longest start of rest that fits, but never less than one character.
        std::size_t fit = 1;
        for (int width = widthOf(rest[0]); fit < rest.size(); ++fit) {
            width += widthOf(rest[fit]);
            if (width > maxWidth)
                break;
        }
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

std::vector<std::u32string> WrapText(std::u32string_view text, int maxWidth, const Measure& widthOf,
                                     std::size_t maxLines, std::u32string_view cutMark) {
    maxLines = std::max<std::size_t>(maxLines, 1);
    // One line more than is shown tells that the text goes on.
    const std::size_t limit =
        maxLines == std::numeric_limits<std::size_t>::max() ? maxLines : maxLines + 1;
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (lines.size() < limit) {
        const std::size_t newline = text.find(U'\n', start);
        std::u32string_view paragraph = text.substr(start, newline - start);
        if (!paragraph.empty() && paragraph.back() == U'\r')
            paragraph.remove_suffix(1);
        WrapParagraph(paragraph, maxWidth, widthOf, limit, lines);
        if (newline == std::u32string_view::npos)
            break;
        start = newline + 1;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() = cutMark;
    }
    return lines;
}
