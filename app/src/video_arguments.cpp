/*
 * Turns the command line of a video into TVideoArguments, or throws EVideoUsageError with a
 * sentence for the user. ParseVideoArguments walks the arguments once, hands the text after an
 * option to that option's parser, and gathers the rest as file names. The parsers share
 * WholeNumber for reading and Refuse for every complaint.
 */
#include "app/video_arguments.h"

#include "platform/video_writer.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kLargestSide = 8192; // 8K: what H.264 and VP9 players take

[[noreturn]] void Refuse(const std::string& why) {
    throw EVideoUsageError(why);
}

// A whole decimal number, or nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    // from_chars takes a minus sign but no plus and no leading space, and reports a number too
    // large for 32 bits as an error. It stops at the first other character, so "30x" is caught by
    // comparing end with the end of the text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

TVideoSize ParseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    const auto width = WholeNumber(text.substr(0, x));
    // Without an x the whole text was read as the width; the missing height then makes the size
    // refused.
    const auto height =
        x == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(x + 1));
    const auto fits = [](std::optional<std::int32_t> side) {
        // An absent number fails first, so the value is read only when there is one. 1921 is
        // refused as odd, 8194 as too large.
        return side && *side >= 2 && *side <= kLargestSide && *side % 2 == 0;
    };
    if (!fits(width) || !fits(height))
        Refuse("--size wants WIDTHxHEIGHT, two even numbers from 2 to " +
               std::to_string(kLargestSide) + " (such as 1920x1080), not \"" + std::string(text) +
               "\"");
    return {*width, *height};
}

std::int32_t ParseFramesPerSecond(std::string_view text) {
    const auto rate = WholeNumber(text);
    if (!rate || *rate < MinVideoFramesPerSecond || *rate > MaxVideoFramesPerSecond)
        Refuse("--fps wants a whole number of frames a second from " +
               std::to_string(MinVideoFramesPerSecond) + " to " +
               std::to_string(MaxVideoFramesPerSecond) + ", not \"" + std::string(text) + "\"");
    return *rate;
}

std::size_t ParseRagDollLimit(std::string_view text) {
    const auto limit = WholeNumber(text);
    // The lower bound is tested before the cast, which would make a negative number a huge one.
    if (!limit || *limit < 1 || static_cast<std::size_t>(*limit) > LargestRagDollLimit)
        Refuse("--limit wants a whole number of figures from 1 to " +
               std::to_string(LargestRagDollLimit) + ", not \"" + std::string(text) + "\"");
    return static_cast<std::size_t>(*limit);
}

} // namespace

bool AsksForVideo(std::span<const char* const> arguments) {
    return !arguments.empty() && std::string_view(arguments.front()) == "--video";
}

TVideoArguments ParseVideoArguments(std::span<const char* const> arguments) {
    TVideoArguments parsed;
    std::vector<std::string_view> files;
    // Argument 0 is the --video that AsksForVideo looks for.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // it again as a file name. It is taken whatever it looks like: in "--size --fps", the text
        // "--fps" goes to ParseSize and is refused there.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= arguments.size())
                Refuse(std::string(argument) + " wants a value after it");
            return arguments[++i];
        };
        if (argument == "--size")
            parsed.Size = ParseSize(value());
        else if (argument == "--fps")
            parsed.FramesPerSecond = ParseFramesPerSecond(value());
        else if (argument == "--no-overlay")
            parsed.Overlay = false;
        else if (argument == "--limit")
            parsed.RagDollLimit = ParseRagDollLimit(value());
        else if (argument.starts_with("--"))
            Refuse("unexpected option \"" + std::string(argument) + "\" for a video");
        else if (files.size() == 2)
            Refuse("unexpected argument \"" + std::string(argument) +
                   "\": a video is made of one recording");
        else
            files.push_back(argument);
    }
    // Counted after the loop, since options may stand before, between or after the two names.
    if (files.empty())
        Refuse("--video wants the video's name and the recording to make it of");
    if (files.size() == 1)
        Refuse("--video wants the recording to make \"" + std::string(files[0]) + "\" of");
    parsed.Output = files[0];
    parsed.Recording = files[1];
    return parsed;
}
