/*
 * Places the texts and the timeline bar of the overlay in a window of a given size, working only
 * on pixel rectangles and font widths and drawing nothing. LayOutOverlay first reserves the
 * program's own lines and the logo, then stacks the bar, the messages and the legend upwards from
 * the bottom left, then puts the statistics at the top right and last the controls on the left.
 * Each placed box joins a list of taken rectangles that limits what comes later, so this order is
 * also the order of priority. What finds no room is cut or left out. Text is single-byte, one font
 * advance per byte.
 */
#include "app/overlay_layout.h"

#include "platform/text_wrap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kEllipsis = "...";
// Narrower than this beside the statistics, the controls go below them instead; with less room
// for the actions than this, each action goes below its input.
constexpr std::int32_t kMinHelpWidth = 240;
constexpr std::int32_t kMinActionWidth = 120;
// With less width than this the timeline is left out.
constexpr std::int32_t kMinBarWidth = 20;
// Between the legend's items.
constexpr std::int32_t kLegendItemGap = 12;

// The font and window size that the helpers share. It holds the font by reference, so it must not
// outlive it. lineHeight includes the gap below a line.
struct Metrics {
    const TFontMetrics& font;
    std::int32_t width, height;
    std::int32_t lineHeight;

    std::int32_t TextWidth(std::string_view text) const { return font.TextWidth(text); }
    // The height of a block of n lines, backdrop included.
    std::int32_t BlockHeight(std::size_t n) const {
        // The last line has no gap below it, so one gap is taken off. With a padding of 8, a line
        // height of 18 and a gap of 2, three lines need 16 + 54 - 2 = 68.
        return 2 * OverlayPadding + static_cast<std::int32_t>(n) * lineHeight - OverlayLineGap;
    }
    // How many lines fit between top and bottom.
    std::size_t LinesFitting(std::int32_t top, std::int32_t bottom) const {
        // The reverse of BlockHeight, with the last line's missing gap given back: a room of 68 in
        // that example gives 54, and so three lines again.
        const std::int32_t room = bottom - top - 2 * OverlayPadding + OverlayLineGap;
        // top may lie below bottom, and a negative quotient turned into std::size_t would become a
        // huge count.
        return room <= 0 ? 0 : static_cast<std::size_t>(room / lineHeight);
    }
};

using Line = std::vector<TOverlayRun>;

// The block of lines at (left, top), as wide as its widest line.
TOverlayBlock MakeBlock(const Metrics& m, std::int32_t left, std::int32_t top,
                        std::vector<Line> lines) {
    // Run positions are window coordinates, not relative to the block, so the right edge comes
    // straight from X plus the text's width.
    std::int32_t right = left + 2 * OverlayPadding;
    for (const Line& line : lines)
        for (const TOverlayRun& run : line)
            right = std::max(right, run.X + m.TextWidth(run.Text) + OverlayPadding);
    TOverlayBlock block;
    block.Box = {left, top, right, top + m.BlockHeight(lines.size())};
    block.FirstBaseline = top + OverlayPadding + m.font.Ascent;
    block.LineHeight = m.lineHeight;
    block.Lines = std::move(lines);
    return block;
}

// Plain lines of text starting at x.
std::vector<Line> TextLines(std::span<const std::string> texts, std::int32_t x) {
    std::vector<Line> lines;
    for (const std::string& text : texts)
        lines.push_back({{x, text}});
    return lines;
}

// The lowest bottom a block spanning [left, right) from top can reach: the window's margin, or
// a gap above the first rectangle below (or across) top that it would meet.
std::int32_t FreeBottom(const Metrics& m, std::int32_t left, std::int32_t right, std::int32_t top,
                        std::span<const TPixelRect> taken) {
    // The result can lie above top when a rectangle lies across it; LinesFitting then gives 0 and
    // the caller places nothing. Rectangles that end at or above top do not count.
    std::int32_t bottom = m.height - OverlayMargin;
    for (const TPixelRect& r : taken)
        if (r.Left < right && left < r.Right && r.Bottom > top)
            bottom = std::min(bottom, r.Top - OverlayGap);
    return bottom;
}

// The positions of the own lines are in overlay units and scale with the window, while their text
// is measured in pixels and does not. The height spans the first to the last fixed baseline,
// however many lines are passed.
TPixelRect OwnLinesRect(const Metrics& m, std::span<const std::string> ownLines) {
    const double sx = static_cast<double>(m.width) / OverlayUnitsWide;
    const double sy = static_cast<double>(m.height) / OverlayUnitsHigh;
    std::int32_t widest = 0;
    for (const std::string& line : ownLines)
        widest = std::max(widest, m.TextWidth(line));
    // A pixel to spare on every side for the raster position's rounding.
    const auto left = static_cast<std::int32_t>(std::floor(OverlayOwnLineX * sx)) - 1;
    return {left,
            static_cast<std::int32_t>(std::floor(OverlayOwnLineBaselines.front() * sy)) -
                m.font.Ascent - 1,
            left + widest + 2,
            static_cast<std::int32_t>(std::ceil(OverlayOwnLineBaselines.back() * sy)) +
                m.font.Descent + 1};
}

// The logo's corner scales with the window, and the strip reaches to the right and bottom edges.
TPixelRect LogoRect(const Metrics& m) {
    return {static_cast<std::int32_t>(
                std::floor(static_cast<double>(OverlayLogoLeft) * m.width / OverlayUnitsWide)),
            static_cast<std::int32_t>(
                std::floor(static_cast<double>(OverlayLogoTop) * m.height / OverlayUnitsHigh)),
            m.width, m.height};
}

// The legend's items flowed into lines no wider than maxWidth, from x.
std::vector<Line> LegendLines(const Metrics& m, std::span<const TOverlayRun> items, std::int32_t x,
                              std::int32_t maxWidth) {
    std::vector<Line> lines;
    std::int32_t pen = x;
    for (const TOverlayRun& item : items) {
        const std::int32_t w = m.TextWidth(item.Text);
        // An item wider than maxWidth still gets a line, as pen > x keeps an empty line from being
        // left before it. With x 10, maxWidth 100 and a gap of 12, a 50 wide item moves the pen to
        // 72; a 40 wide one would end at 112, past 110, and starts a new line.
        if (lines.empty() || (pen > x && pen + w > x + maxWidth)) {
            lines.emplace_back();
            pen = x;
        }
        lines.back().push_back({pen, item.Text, item.Colour});
        pen += w + kLegendItemGap;
    }
    return lines;
}

// The controls' rows within contentWidth from x: two columns, or, too narrow for that, each
// action below its input and indented. Each row is whole lines, kept together.
std::vector<std::vector<Line>> HelpRows(const Metrics& m, std::span<const TControlRow> rows,
                                        std::int32_t x, std::int32_t contentWidth) {
    // The widest input sets the column for all rows, so that the actions line up.
    std::int32_t inputWidth = 0;
    for (const TControlRow& row : rows)
        inputWidth = std::max(inputWidth, m.TextWidth(row.Input));
    const std::int32_t actionX = x + inputWidth + OverlayColumnGap;
    // With inputs up to 90 wide and a column gap of 20, a content width of 400 leaves 290 for the
    // actions and gives two columns; 220 leaves 110, under the minimum, and puts the actions
    // below.
    const bool twoColumns = contentWidth - (actionX - x) >= kMinActionWidth;
    std::vector<std::vector<Line>> result;
    for (const TControlRow& row : rows) {
        std::vector<Line> lines;
        if (twoColumns) {
            const auto actions = WrapOverlayText(row.Action, contentWidth - (actionX - x), m.font);
            for (std::size_t i = 0; i < actions.size(); ++i) {
                lines.push_back({{actionX, actions[i]}});
                // Only the first line of a wrapped action has the input beside it. It goes to the
                // front so that runs stay in order from left to right.
                if (i == 0)
                    lines.back().insert(lines.back().begin(), {x, row.Input});
            }
        } else {
            lines.push_back({{x, row.Input}});
            for (const std::string& action :
                 WrapOverlayText(row.Action, contentWidth - OverlayColumnGap, m.font))
                lines.push_back({{x + OverlayColumnGap, action}});
        }
        result.push_back(std::move(lines));
    }
    return result;
}

} // namespace

// Each byte becomes one code point for WrapText and turns back into the same byte afterwards.
std::vector<std::string> WrapOverlayText(const std::string& text, std::int32_t maxWidth,
                                         const TFontMetrics& font) {
    std::u32string codes;
    // Without the cast to unsigned char, bytes from 0x80 up could be sign-extended into wrong code
    // points.
    for (const char c : text)
        codes.push_back(static_cast<unsigned char>(c));
    const auto widthOf = [&font](char32_t c) { return font.Advances[c & 0xFF]; };
    std::vector<std::string> lines;
    // In a very narrow window the callers' widths can be zero or negative, so at least 1 is passed
    // on.
    for (const std::u32string& line : WrapText(codes, std::max(maxWidth, 1), widthOf)) {
        std::string bytes;
        for (const char32_t c : line)
            bytes.push_back(static_cast<char>(c));
        lines.push_back(std::move(bytes));
    }
    return lines;
}

// The tail gets at most half of the room beside the dots, and the head gets what is left. With
// letters and dots 10 wide and maxWidth 100, the budget is 70: the tail takes three letters (30 of
// 35), the head four, so "abcdefghijkl" becomes "abcd...jkl". With no budget only the dots remain,
// even if they are wider than maxWidth.
std::string ShortenInMiddle(const std::string& text, std::int32_t maxWidth,
                            const TFontMetrics& font) {
    if (font.TextWidth(text) <= maxWidth)
        return text;
    const std::int32_t budget = maxWidth - font.TextWidth(kEllipsis);
    std::int32_t tailWidth = 0;
    std::size_t tailStart = text.size();
    while (tailStart > 0) {
        const std::int32_t w = font.Advances[static_cast<unsigned char>(text[tailStart - 1])];
        if (tailWidth + w > (budget + 1) / 2)
            break;
        tailWidth += w;
        --tailStart;
    }
    std::int32_t headWidth = 0;
    std::size_t headEnd = 0;
    // Stopping at tailStart keeps the head from repeating letters that the tail already has.
    while (headEnd < tailStart) {
        const std::int32_t w = font.Advances[static_cast<unsigned char>(text[headEnd])];
        if (headWidth + w > budget - tailWidth)
            break;
        headWidth += w;
        ++headEnd;
    }
    return text.substr(0, headEnd) + std::string(kEllipsis) + text.substr(tailStart);
}

// The whole sentence is tried on one line first. Otherwise the text is wrapped and the path gets
// one line of its own, shortened in the middle so that both its start and the file name's end can
// stay readable.
std::vector<std::string> NoticeLines(const TNotice& notice, std::int32_t maxWidth,
                                     const TFontMetrics& font) {
    if (notice.Empty())
        return {};
    const std::string sentence = notice.Sentence();
    if (font.TextWidth(sentence) <= maxWidth)
        return {sentence};
    std::vector<std::string> lines =
        WrapOverlayText(notice.Path.empty() ? notice.Text : notice.Text + ":", maxWidth, font);
    if (!notice.Path.empty())
        lines.push_back(ShortenInMiddle(notice.Path, maxWidth, font));
    return lines;
}

TOverlayLayout LayOutOverlay(const TOverlayContent& content, std::int32_t width,
                             std::int32_t height, const TFontMetrics& font,
                             std::span<const std::string> ownLines) {
    const Metrics m{font, width, height, font.Ascent + font.Descent + OverlayLineGap};
    TOverlayLayout layout;
    layout.OwnLines = OwnLinesRect(m, ownLines);
    layout.Logo = LogoRect(m);
    // Grows with each box placed below; FreeBottom reads it for the statistics and the controls.
    std::vector<TPixelRect> taken = {layout.OwnLines, layout.Logo};
    TOverlayAdded& added = layout.Added;

    // The bottom stack, upwards from the bottom left, clear of the logo strip.
    const std::int32_t left = OverlayMargin;
    const std::int32_t stackRight = layout.Logo.Left - OverlayGap;
    const std::int32_t stackTop = layout.OwnLines.Bottom + OverlayGap;
    // The lowest free edge of the bottom stack. It moves up with each part placed, and stays put
    // when a part is left out, so the next one takes that room.
    std::int32_t floor = height - OverlayMargin;
    if (content.Timeline && stackRight - left >= kMinBarWidth &&
        floor - OverlayTimelineHeight >= stackTop) {
        TOverlayBar bar = *content.Timeline;
        bar.Box = {left, floor - OverlayTimelineHeight, stackRight, floor};
        added.Bars.push_back(bar);
        taken.push_back(bar.Box);
        floor = bar.Box.Top - OverlayGap;
    }
    const std::int32_t stackText = stackRight - left - 2 * OverlayPadding;
    const auto stackBlock = [&](std::vector<Line> lines) {
        // Lines are dropped from the end when the stack is short of room. The min makes sure that
        // resize only shortens and never adds empty lines.
        lines.resize(std::min(lines.size(), m.LinesFitting(stackTop, floor)));
        if (lines.empty())
            return;
        const std::int32_t top = floor - m.BlockHeight(lines.size());
        added.Blocks.push_back(MakeBlock(m, left, top, std::move(lines)));
        taken.push_back(added.Blocks.back().Box);
        floor = top - OverlayGap;
    };
    // Mark, pause line and notice share one block in this order, so the notice loses its lines
    // first.
    std::vector<std::string> bottom;
    if (!content.Mark.empty())
        bottom = WrapOverlayText(content.Mark, stackText, font);
    if (!content.Paused.empty())
        for (std::string& line : WrapOverlayText(content.Paused, stackText, font))
            bottom.push_back(std::move(line));
    for (std::string& line : NoticeLines(content.Notice, stackText, font))
        bottom.push_back(std::move(line));
    stackBlock(TextLines(bottom, left + OverlayPadding));
    // Comes after the messages and so lands above them, in whatever height they left.
    if (!content.Legend.empty())
        stackBlock(LegendLines(m, content.Legend, left + OverlayPadding, stackText));

    // The statistics at the top right, below the own lines where they would meet them.
    std::optional<TPixelRect> statistics;
    if (!content.Statistics.empty()) {
        const std::int32_t room = width - 2 * OverlayMargin - 2 * OverlayPadding;
        std::vector<std::string> texts;
        std::int32_t widest = 0;
        for (const std::string& line : content.Statistics)
            for (std::string& part : WrapOverlayText(line, room, font)) {
                widest = std::max(widest, m.TextWidth(part));
                texts.push_back(std::move(part));
            }
        // The box is only as wide as its widest wrapped line and is set against the right margin,
        // so its left edge moves with the text.
        const std::int32_t boxLeft = width - OverlayMargin - widest - 2 * OverlayPadding;
        std::int32_t top = OverlayMargin;
        if (boxLeft < layout.OwnLines.Right + OverlayGap)
            top = layout.OwnLines.Bottom + OverlayGap;
        const std::int32_t limit = FreeBottom(m, boxLeft, width - OverlayMargin, top, taken);
        texts.resize(std::min(texts.size(), m.LinesFitting(top, limit)));
        if (!texts.empty()) {
            added.Blocks.push_back(
                MakeBlock(m, boxLeft, top, TextLines(texts, boxLeft + OverlayPadding)));
            statistics = added.Blocks.back().Box;
            taken.push_back(*statistics);
        }
    }

    // The controls below the own lines, beside the statistics or else below them too.
    if (!content.Help.empty()) {
        std::int32_t top = stackTop;
        std::int32_t right = width - OverlayMargin;
        // Statistics that end above the controls' top are not in their way, and the controls then
        // keep the full width.
        if (statistics && statistics->Bottom + OverlayGap > top) {
            // With the statistics from 500, a gap of 10 and a left margin of 10, 480 remain and
            // the controls go beside them; from 200 only 180 remain, and they go below.
            if (statistics->Left - OverlayGap - left >= kMinHelpWidth)
                right = statistics->Left - OverlayGap;
            else
                top = statistics->Bottom + OverlayGap;
        }
        const std::int32_t limit = FreeBottom(m, left, right, top, taken);
        const std::size_t fitting = m.LinesFitting(top, limit);
        std::vector<Line> lines;
        for (auto& row :
             HelpRows(m, content.Help, left + OverlayPadding, right - left - 2 * OverlayPadding)) {
            // Stops at the first row that does not fit whole, so no action is cut in half and no
            // later, shorter row appears out of order.
            if (lines.size() + row.size() > fitting)
                break;
            for (Line& line : row)
                lines.push_back(std::move(line));
        }
        if (!lines.empty())
            added.Blocks.push_back(MakeBlock(m, left, top, std::move(lines)));
    }
    return layout;
}

// Gives one line of text without a line break. Each rectangle reads left, top, right, bottom, with
// semicolons between those of a list, in the order in which they were placed.
std::string DescribeLayout(const TOverlayLayout& layout, std::int32_t width, std::int32_t height) {
    const auto rect = [](const TPixelRect& r) {
        return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
               std::to_string(r.Right) + "," + std::to_string(r.Bottom);
    };
    std::string text = "layout " + std::to_string(width) + "x" + std::to_string(height) +
                       " own=" + rect(layout.OwnLines) + " logo=" + rect(layout.Logo) + " blocks=";
    for (std::size_t i = 0; i < layout.Added.Blocks.size(); ++i)
        text += (i > 0 ? ";" : "") + rect(layout.Added.Blocks[i].Box);
    text += " bars=";
    for (std::size_t i = 0; i < layout.Added.Bars.size(); ++i)
        text += (i > 0 ? ";" : "") + rect(layout.Added.Bars[i].Box);
    return text;
}
