// Breaking a message into the lines a box shows it in.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The lines of text no wider than maxWidth: a line ends at each line break of the text ("\n" or
// "\r\n") and otherwise after the last space that lets it fit; the spaces at such a break are
// dropped, all others kept. A word too wide for a line on its own is broken between characters,
// with at least one character on each line. A line's width is the sum of its characters' widths
// as widthOf gives them (the box's font has no kerning), and each character is measured about
// once. A text that needs more than maxLines lines (at least 1) is cut: the first maxLines - 1
// lines and then cutMark, with nothing after them wrapped or measured.
std::vector<std::u32string> WrapText(std::u32string_view text, int maxWidth,
                                     const std::function<int(char32_t)>& widthOf,
                                     std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
                                     std::u32string_view cutMark = {});
