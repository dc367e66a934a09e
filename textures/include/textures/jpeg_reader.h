// The JPEG reader: loads a .jpg file into a new RGBA texture.
#pragma once

#include "platform/texture_name.h"

#include <string>

// Reads the whole file, decodes it (jpeg_decode.h) and uploads it as GL_RGBA, storing the new
// name into texture. A missing or unreadable file, one that is no regular file or is larger
// than MaxImageFileBytes, one that is no JPEG image we accept, and a texture GL cannot create:
// a "BMP Unit" message (for the texture, with GL's reason), False, texture untouched. A fatal
// error while decoding the image data raises EJpegDecodeError; a side above 65535 pixels raises
// ERangeError.
bool ReadJpegFile(const std::string& fileName, TTextureName& texture);
