// The texture front end: picks a reader by the file name's last four characters (.BMP, .JPG,
// .TGA in any letter case) and lets it load the file into the caller's texture-name variable.
#pragma once

#include "platform/texture_name.h"

#include <string>

// True when a reader loaded the file and stored a new texture name into texture. Any other
// ending: False, no message, texture untouched. Readers report their own failures.
bool LoadTextureFile(const std::string& fileName, TTextureName& texture);
