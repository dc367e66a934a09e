/*
 * Turns the arguments after the program's name into one answer: an exit status for a run that ends
 * here, or the options for a run that goes on. AnswerCommandLine settles --help and --version
 * first, because they are accepted only alone, then walks the rest from left to right and stops at
 * the first error. Help and version go to out; an error goes to err with the usage line and gives
 * status 2. Only the form of the arguments is checked: a file is not opened or looked for.
 */
#include "app/command_line.h"

#include "app/controls.h"
#include "app/program_constants.h"
#include "app/video_arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Usage = "Usage: vorrix [--limit N] [FILE] | --help | --version";
constexpr std::string_view LimitOption = "--limit";

void PrintHelp(std::ostream& out, const std::filesystem::path& dataDirectory) {
    out << Usage << "\n\n"
        << "A real-time 3D ragdoll demo: figures of eleven box bones drop onto a fixed\n"
           "arrangement of boxes and tumble. FILE is a moment (F5) to go on from, or a\n"
           "recording (F9) to play back; both are kept in the videos folder.\n\n"
           "Controls:\n";
    // The longest input text sets the column where the actions start. Sizes are in bytes, so a
    // character of several bytes would shift its line.
    std::size_t width = 0;
    for (const TControl& control : Controls)
        width = std::max(width, control.Input.size());
    // No input is longer than width, so the unsigned subtraction cannot wrap. With a longest input
    // of 14, a key of 2 characters gets 14 - 2 + 2 = 14 spaces, and its action starts after 18
    // characters, as on the other lines.
    for (const TControl& control : Controls)
        out << "  " << control.Input << std::string(width - control.Input.size() + 2, ' ')
            << control.Action << '\n';
    out << "At most " << DefaultRagDollLimit << " figures are in the scene at once, or N with "
        << LimitOption << " N.\n";
    out << "\nImages are read from data/textures/ below the working directory";
    if (dataDirectory.empty())
        out << ".\n";
    else
        out << ",\nor else from " << (dataDirectory / "textures/").string() << ".\n";
    out << "\nOptions:\n"
           "  --limit N  let Enter drop figures until there are N (1 to "
        << LargestRagDollLimit << "; " << DefaultRagDollLimit
        << " if not given)\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
    out << "\nA recording made into a video, without a window or a display:\n  " << VideoUsage
        << "\n"
           "  frames at a fixed rate in the recording's own time, so the video runs at the\n"
           "  speed it was seen; Ctrl+C stops it and leaves no video behind.\n"
           "  --size WxH    the video's size, in even numbers (default: the recording's window)\n"
           "  --fps N       frames a second (default: "
        << DefaultVideoFramesPerSecond
        << ")\n"
           "  --no-overlay  the scene alone, without the texts and the logo\n"
           "  --limit N     the figure limit the recording was made with (default: "
        << DefaultRagDollLimit << ")\n";
}

// The limit a --limit value names: a whole number in decimal digits only (no sign, no
// exponent, no spaces) from 1 to LargestRagDollLimit; nothing otherwise.
std::optional<std::size_t> ReadRagDollLimit(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // Leading zeros pass, so "007" reads as 7. "12x" stops before the x, an empty text is an
    // error, and a number too large for 64 bits is reported as out of range instead of wrapping to
    // a small one.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An unsigned reading takes no sign, and nothing but digits up to the end.
    if (error != std::errc{} || stop != end || value < 1 || value > LargestRagDollLimit)
        return std::nullopt;
    return static_cast<std::size_t>(value);
}

// Hands back the status so that a caller can report and set its exit status in one statement.
int UsageError(std::ostream& err, const std::string& message) {
    err << "vorrix: " << message << '\n' << Usage << '\n';
    return 2;
}

std::string Unexpected(std::string_view argument) {
    return "unexpected argument \"" + std::string(argument) + "\"";
}

} // namespace

TCommandLineAnswer AnswerCommandLine(std::span<const char* const> arguments, std::ostream& out,
                                     std::ostream& err,
                                     const std::filesystem::path& dataDirectory) {
    TCommandLineAnswer answer;
    if (arguments.empty())
        return answer;
    const std::string_view first = arguments.front();
    if (first == "--help" || first == "--version") {
        if (arguments.size() > 1) { // answered alone only: the first one after it is the culprit
            answer.ExitStatus = UsageError(err, Unexpected(arguments[1]));
        } else if (first == "--help") {
            PrintHelp(out, dataDirectory);
            answer.ExitStatus = 0;
        } else {
            out << "vorrix " << VORRIX_VERSION << '\n';
            answer.ExitStatus = 0;
        }
        return answer;
    }
    // Otherwise only --limit N and a file, each once.
    bool limitGiven = false;
    // The file and --limit may come in either order. On an error the options read so far stay in
    // the answer, so the exit status has to be looked at first.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!argument.empty() && argument.front() != '-' && !answer.Options.File) {
            answer.Options.File = std::filesystem::path(argument);
            continue;
        }
        // A second file, a second --limit, an unknown option and an empty argument all end here.
        // So does --help after another argument, since it was looked for in first place only.
        if (argument != LimitOption || limitGiven) {
            answer.ExitStatus = UsageError(err, Unexpected(argument));
            return answer;
        }
        const std::string range = "a whole number from 1 to " + std::to_string(LargestRagDollLimit);
        if (i + 1 == arguments.size()) {
            answer.ExitStatus = UsageError(err, "--limit needs " + range);
            return answer;
        }
        // The next argument is taken as the value whatever it looks like, and the loop skips it.
        // "--limit --help" therefore complains about the value "--help" and shows no help.
        const std::string_view value = arguments[++i];
        const auto limit = ReadRagDollLimit(value);
        if (!limit) {
            answer.ExitStatus =
                UsageError(err, "--limit needs " + range + ", not \"" + std::string(value) + "\"");
            return answer;
        }
        answer.Options.RagDollLimit = *limit;
        limitGiven = true;
    }
    return answer;
}
