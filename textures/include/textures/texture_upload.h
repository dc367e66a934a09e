// Texture creation: turns a pixel buffer into a GL texture object with its full mipmap chain.
// Needs a current GL context. Textures are never deleted; they go with the context.
#pragma once

#include <GL/gl.h>
#include <cstdint>
#include <stdexcept>

// A texture GL could not create; the message gives its size and GL's reason.
class ETextureUploadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The target on which two-dimensional textures are bound, filtered and built.
inline constexpr GLenum TextureTarget = GL_TEXTURE_2D;

// Creates a texture from width x height pixels (bottom row first, rows packed without gaps) of
// format GL_RGB (3 bytes a pixel) or GL_RGBA (4 bytes). Height > 1: a mipmapped 2D texture,
// left bound and enabled, its sides brought to the powers of two GLU picks (area-averaged, every
// row kept); height 1: a 1D texture; height 0: a bare name, both targets disabled. Width 0 with
// a height of 1 or more: the name bound and enabled on its target as above, with no image.
// Returns the new name; a name of 2^31 or more raises ERangeError. When GL or GLU reports an
// error while the texture is built (out of memory, most likely), the name is deleted, both
// targets are left disabled and ETextureUploadError is raised; errors GL had recorded before the
// call are cleared first, so that only the upload's own count.
std::int32_t UploadTexture(std::uint16_t width, std::uint16_t height, std::uint16_t format,
                           const std::uint8_t* pixels);
