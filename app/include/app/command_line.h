// The command line. With no arguments the program runs; --help and --version are answered
// without opening a window; anything else is a usage error.
#pragma once

#include "platform/file_name.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>

// The exit status when the arguments (those after the program's name) are answered without
// running the program: 0 after --help or --version, written to out; 2 after a usage error, told
// on err. Nothing when there are no arguments and the program is to run. The help names the
// data directory the images are read from when the working directory lacks them.
std::optional<int>
AnswerCommandLine(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& dataDirectory = ProgramDataDirectory());
