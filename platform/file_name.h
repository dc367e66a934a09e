// File names are written the way the program's data paths are spelled ("data\textures\x.jpg");
// the file layer maps them to this system's separators when it opens a file. Messages keep
// showing the name as it was passed.
#pragma once

#include <string>
#include <string_view>

// The name with every '\' turned into '/'.
std::string NativeFileName(std::string_view name);
