// File names are written the way the program's data paths are spelled ("data\textures\x.jpg");
// the file layer maps them to this system's separators when it opens a file, and finds the
// program's own data files wherever the program was started from. Messages keep showing the
// name as it was passed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file name as messages show it: as passed, in double quotes.
std::string Quoted(std::string_view name);

// The path to open for a passed name: every '\' turned into '/'. A relative name whose first
// component is "data" and which is not there below the working directory is looked for with
// that component replaced by the program's data directory. Where neither place has it, the name
// below the working directory, so that the failure is the one it always was.
std::string NativeFileName(std::string_view name);

// The same lookup with the data directory given; an empty one is never tried.
std::string NativeFileName(std::string_view name, const std::filesystem::path& dataDirectory);

// The directory holding the program's data files (textures/floor.jpg and so on), found once from
// the executable's own location; empty when there is none.
const std::filesystem::path& ProgramDataDirectory();

// The rule ProgramDataDirectory applies to the executable's directory: ../share/vorrix beside an
// installed program; the source tree's data/ for the program in the build directory it was
// built in (and only there, so an installed copy never reaches into the build machine's paths).
std::filesystem::path DataDirectoryBeside(const std::filesystem::path& executableDirectory);
