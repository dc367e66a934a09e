// The TGA reader: loads a 24- or 32-bit true-colour TGA file, uncompressed or run-length, into
// an RGB or RGBA texture.
#pragma once

#include "platform/file_read.h"
#include "platform/texture_name.h"

#include <string>

// Reads the file (read-only), creates the texture through UploadTexture (GL_RGB for 24 bits,
// GL_RGBA for 32) and stores its name into texture. A missing file (or no regular file: a
// directory, FIFO or device), an image type, colour map or depth it cannot read, pixel data that
// ends early and a texture GL cannot create are shown in a message box and give False with
// texture untouched. Raises EInOutError when an existing file cannot be opened or read, is larger
// than MaxImageFileBytes or holds fewer than 18 bytes, and EIntOverflow when width x height x
// bytes per pixel overflows. Needs a current GL context.
bool ReadTargaFile(const std::string& fileName, TTextureName& texture);
