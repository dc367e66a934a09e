/*
 * A lone --help or --version is answered on out, and everything else that is not empty ends in one
 * error path that names a culprit and repeats the usage line. The help is assembled from the
 * shared controls table and figure limit, so it follows changes to either. Nothing here ends the
 * process; the status is only returned.
 */
#include "app/command_line.h"

#include "app/controls.h"
#include "app/program_constants.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view Usage = "Usage: vorrix [--help | --version]";

void PrintHelp(std::ostream& out, const std::filesystem::path& dataDirectory) {
    out << Usage << "\n\n"
        << "A real-time 3D ragdoll demo: figures of eleven box bones drop onto a fixed\n"
           "arrangement of boxes and tumble.\n\n"
           "Controls:\n";
    // The longest input sets the column, so the subtraction below cannot wrap: "Right mouse +
    // drag" has 18 characters, so "P" is followed by 18 - 1 + 2 = 19 spaces.
    std::size_t width = 0;
    for (const TControl& control : Controls)
        width = std::max(width, control.Input.size());
    for (const TControl& control : Controls)
        out << "  " << control.Input << std::string(width - control.Input.size() + 2, ' ')
            << control.Action << '\n';
    out << "At most " << MaxRagDolls << " figures are in the scene at once.\n";
    out << "\nImages are read from data/textures/ below the working directory";
    if (dataDirectory.empty())
        out << ".\n";
    else
        out << ",\nor else from " << (dataDirectory / "textures/").string() << ".\n";
    out << "\nOptions:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

} // namespace

std::optional<int> AnswerCommandLine(std::span<const char* const> arguments, std::ostream& out,
                                     std::ostream& err,
                                     const std::filesystem::path& dataDirectory) {
    if (arguments.empty())
        return std::nullopt;
    const std::string_view first = arguments.front();
    if (arguments.size() == 1 && first == "--help") {
        PrintHelp(out, dataDirectory);
        return 0;
    }
    if (arguments.size() == 1 && first == "--version") {
        out << "vorrix " << VORRIX_VERSION << '\n';
        return 0;
    }
    // The first argument that is not understood, whatever follows it.
    const bool known = first == "--help" || first == "--version";
    // A known option that stood alone has already returned, so arguments[1] exists here: "--help
    // x" blames x, and so does "x --help".
    const std::string_view culprit = known ? std::string_view(arguments[1]) : first;
    err << "vorrix: unexpected argument \"" << culprit << "\"\n" << Usage << '\n';
    return 2;
}
