// The command line of a video: vorrix --video OUT FILE [--size WxH] [--fps N] [--no-overlay]
// [--limit N], the options in any order after OUT.
#pragma once

#include "app/program_constants.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

inline constexpr std::string_view VideoUsage =
    "vorrix --video OUT.mp4|OUT.webm FILE [--size WxH] [--fps N] [--no-overlay] [--limit N]";
inline constexpr std::int32_t DefaultVideoFramesPerSecond = 60;

struct TVideoSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct TVideoArguments {
    std::filesystem::path Output;
    std::filesystem::path Recording;
    std::optional<TVideoSize> Size; // the recording's window size when not given
    std::int32_t FramesPerSecond = DefaultVideoFramesPerSecond;
    bool Overlay = true;
    // The figure limit the recording was made with (the window's --limit): the overlay's count
    // line shows it, and the recording's drops must fit it.
    std::size_t RagDollLimit = DefaultRagDollLimit;
};

// A command line that does not say what video to make; what() is one line saying why.
class EVideoUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the arguments (those after the program's name) ask for a video.
bool AsksForVideo(std::span<const char* const> arguments);

// The arguments of a command line that AsksForVideo. Raises EVideoUsageError for a missing OUT
// or FILE, one argument too many, an option it does not know, --size that is not two even
// numbers from 2 to 8192 joined by x, --fps outside the rates a video can have, and --limit
// that is not a whole number from 1 to LargestRagDollLimit.
TVideoArguments ParseVideoArguments(std::span<const char* const> arguments);
