// Lines of a message box: broken at line breaks and at spaces so that each fits the width.
#include "platform/text_wrap.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels a character, so a width of 50 holds five.
int TenPerCharacter(char32_t) {
    return 10;
}

} // namespace

// The limit is inclusive: the first five characters of "ab cd ef" take exactly 50 pixels and stay
// on one line. A word too wide for a line still starts on a fresh one, so "a bcdefgh" gives "a"
// first and not "a bcd".
TEST(WrapText, BreaksAtLineBreaksAndTheLastSpaceThatFits) {
    const struct {
        const char* what;
        std::u32string text;
        int width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"empty text: one empty line", U"", 50, {U""}},
        {"fits as it is", U"short", 50, {U"short"}},
        {"words that fit together stay together", U"ab cd ef", 50, {U"ab cd", U"ef"}},
        {"one word a line", U"one two three", 50, {U"one", U"two", U"three"}},
        {"spaces inside a line are kept", U"File not found  - x", 200, {U"File not found  - x"}},
        {"spaces at a break are dropped", U"ab    cd", 50, {U"ab", U"cd"}},
        {"a word wider than a line is cut", U"abcdefghijkl", 50, {U"abcde", U"fghij", U"kl"}},
        {"a long word after a short one", U"a bcdefgh", 50, {U"a", U"bcdef", U"gh"}},
        {"line breaks, LF and CRLF", U"a\nb\r\nc", 50, {U"a", U"b", U"c"}},
        {"an empty line is kept", U"a\n\nb", 50, {U"a", U"", U"b"}},
        {"leading spaces are the text's own", U"  ab", 50, {U"  ab"}},
        {"no room at all: a character a line", U"abc", 0, {U"a", U"b", U"c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrapText(c.text, c.width, TenPerCharacter), c.lines);
    }
}

TEST(WrapText, ATextLongerThanTheLinesShownIsCutBeforeTheRestIsWrapped) {
    const struct {
        const char* what;
        std::u32string text;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"as many lines as shown: not cut", U"ab cd ef", {U"ab", U"cd", U"ef"}},
        {"one line more", U"ab cd ef gh", {U"ab", U"cd", U"~"}},
        {"more paragraphs", U"ab\ncd\nef\ngh", {U"ab", U"cd", U"~"}},
        {"empty lines count", U"\n\n\n", {U"", U"", U"~"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A width of 20 holds two characters, and three lines are shown. "ab cd ef" needs just
        // those three and stays whole; "ab cd ef gh" needs four, so the mark takes the third line
        // in place of "ef".
        EXPECT_EQ(WrapText(c.text, 20, TenPerCharacter, 3, U"~"), c.lines);
    }

    // A long text: what is not shown is never measured, and what is shown once a character.
    std::u32string text;
    for (int i = 0; i < 20000; ++i)
        text += U"word ";
    int measured = 0;
    const auto counting = [&](char32_t) {
        ++measured;
        return 10;
    };
    // Twenty characters fit: four words and their three spaces make 19, and a fifth word would
    // reach 24. The mark takes the last of the four lines, which leaves three for text.
    const std::vector<std::u32string> lines = WrapText(text, 200, counting, 4, U"...");
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"word word word word", U"word word word word",
                                                  U"word word word word", U"..."}));
    // The text has 100000 characters. The bound of 105 leaves room on each of five lines for the
    // 20 that fit and the one that overflows, so measuring the whole text would fail.
    EXPECT_LE(measured, 5 * 21) << "four lines of 20 characters and the fifth's";
}
