// The BMP reader: loads an uncompressed 24- or 32-bit Windows bitmap file into an RGB texture.
#pragma once

#include "platform/texture_name.h"

#include <string>

// Reads the file, creates the texture through UploadTexture and stores its name into texture.
// The failures it foresees (the file cannot be opened, is no regular file or larger than
// MaxImageFileBytes, is cut short or holds another kind of bitmap) are shown in a "BMP Unit"
// message box and give False with texture untouched, and so does a texture GL cannot create. An
// overflowing or negative data size and a width or height outside 0..65535 (a top-down bitmap
// included) raise EIntOverflow / ERangeError to the caller. Needs a current GL context.
bool ReadBitmapFile(const std::string& fileName, TTextureName& texture);
