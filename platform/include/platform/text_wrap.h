// Breaking a message into the lines a box shows it in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The lines of text no wider than maxWidth as widthOf measures them: a line ends at each line
// break of the text ("\n" or "\r\n") and otherwise after the last space that lets it fit; the
// spaces at such a break are dropped, all others kept. A word too wide for a line on its own
// is broken between characters, with at least one character on each line.
std::vector<std::u32string> WrapText(std::u32string_view text, int maxWidth,
                                     const std::function<int(std::u32string_view)>& widthOf);
