// The command line. With no arguments, or only --limit N and a file to open, the program runs;
// --help and --version are answered without opening a window; anything else is a usage error.
#pragma once

#include "app/program_constants.h"
#include "platform/file_name.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>

// What the arguments ask of a run of the program.
struct TRunOptions {
    std::size_t RagDollLimit = DefaultRagDollLimit; // --limit N: the most figures Enter drops
    std::optional<std::filesystem::path> File;      // a moment or recording to open
};

// Either the exit status when the arguments are answered without running the program, or the
// options the program is to run with.
struct TCommandLineAnswer {
    std::optional<int> ExitStatus; // nothing: run with Options
    TRunOptions Options;
};

// Reads the arguments (those after the program's name). --help and --version, alone, are
// answered on out with exit status 0; a usage error (an unknown or repeated argument, a --limit
// without a whole number from 1 to LargestRagDollLimit) is told on err with exit status 2. An
// argument that does not start with '-' is the file to open.
// Otherwise the program is to run. The help names the data directory the images are read from
// when the working directory lacks them.
TCommandLineAnswer
AnswerCommandLine(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& dataDirectory = ProgramDataDirectory());
