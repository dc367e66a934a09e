// The step every image reader ends with: its decoded image becomes a texture, or the reader
// reports that GL could not make one.
#pragma once

#include "platform/texture_name.h"
#include "textures/decoded_image.h"

#include <string>

// Uploads image (GL_RGBA for 4 bytes a pixel, GL_RGB for 3) through UploadTexture and stores the
// new name into texture. When GL cannot create the texture: a message box under caption,
// "Couldn't load "<fileName>": " and GL's reason, False, texture untouched. A side above 65535
// pixels raises ERangeError.
bool UploadReaderImage(const TDecodedImage& image, const std::string& caption,
                       const std::string& fileName, TTextureName& texture);
