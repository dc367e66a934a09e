// Texture creation: one new texture object per call, 2D with mipmaps or 1D for a single row.
#include "textures/texture_upload.h"

#include "area_scale.h"
#include "platform/checked_math.h"

#include <GL/glu.h>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Sets the unpack alignment for the life of the object and puts the previous value back.
class TUnpackAlignment {
public:
    explicit TUnpackAlignment(GLint alignment) {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    ~TUnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous_); }
    TUnpackAlignment(const TUnpackAlignment&) = delete;
    TUnpackAlignment& operator=(const TUnpackAlignment&) = delete;

private:
    GLint previous_ = 4;
};

// GLU's result: 0, or a GLU or GL error code.
GLint Build2DMipmaps(std::uint16_t format, GLint width, GLint height, const std::uint8_t* pixels) {
    if (format == GL_RGBA)
        return gluBuild2DMipmaps(TextureTarget, GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                                 pixels);
    return gluBuild2DMipmaps(TextureTarget, GL_RGB8, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                             pixels);
}

// Builds the texture, then asks GLU's result and GL's error flag: GLU reports its own failures
// (its scaled copies out of memory) but not GL's, which Mesa flags when it cannot allocate the
// texture itself.
template <class Build> void Checked(std::uint16_t width, std::uint16_t height, Build&& build) {
    const GLint gluResult = build();
    const GLenum glError = glGetError();
    const GLenum error = gluResult != 0 ? static_cast<GLenum>(gluResult) : glError;
    if (error == GL_NO_ERROR)
        return;
    throw ETextureUploadError("GL cannot create a texture of " + std::to_string(width) + " x " +
                              std::to_string(height) +
                              " pixels: " + reinterpret_cast<const char*>(gluErrorString(error)));
}

GLint Level0Size(GLenum side) {
    GLint size = 0;
    glGetTexLevelParameteriv(TextureTarget, 0, side, &size);
    return size;
}

// GLU's mipmap builder brings a side that is no power of two to one, averaging boxes of source
// pixels. Where the new height divides the old (other than both sides halved, which it does
// apart), its box for the top row runs past the image and is cut away: that row comes out black
// when the height is kept (3 x 4, 12 x 8: every image whose width alone changes), dimmed when
// it shrinks. Seen with GLU 9.0.2, Debian 12's.
bool GluSpoilsTopRow(GLint width, GLint height, GLint builtWidth, GLint builtHeight) {
    const bool rescaled = builtWidth != width || builtHeight != height;
    const bool halved = width == 2 * builtWidth && height == 2 * builtHeight;
    return rescaled && !halved && builtHeight > 0 && height % builtHeight == 0;
}

// Builds texture name from the pixels as UploadTexture describes.
void Fill(GLuint name, std::uint16_t width, std::uint16_t height, std::uint16_t format,
          const std::uint8_t* pixels) {
    // Rows of 3-byte pixels come packed; with GL's default alignment of 4 any width that is
    // not a multiple of 4 would be read with phantom padding, past the end of the buffer.
    std::optional<TUnpackAlignment> packedRows;
    if (format == GL_RGB)
        packedRows.emplace(1);

    // An image 0 pixels wide gets its target set up as any other and no image: there is
    // nothing to build, and GLU would refuse it as an invalid value.
    const bool hasPixels = width > 0;
    if (height > 1) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(TextureTarget, name);
        glTexParameteri(TextureTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(TextureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (!hasPixels)
            return;
        Checked(width, height, [&] { return Build2DMipmaps(format, width, height, pixels); });
        // GLU picks the power-of-two size itself (its rounding, its size limit); where its own
        // rescale to that size spoils the top row, the chain is built again from our rescale.
        const GLint builtWidth = Level0Size(GL_TEXTURE_WIDTH);
        const GLint builtHeight = Level0Size(GL_TEXTURE_HEIGHT);
        if (GluSpoilsTopRow(width, height, builtWidth, builtHeight)) {
            const int channels = format == GL_RGBA ? 4 : 3;
            const std::vector<std::uint8_t> scaled =
                ScaleImageByArea(std::span(pixels, std::size_t{width} * height * channels), width,
                                 height, channels, builtWidth, builtHeight);
            Checked(width, height,
                    [&] { return Build2DMipmaps(format, builtWidth, builtHeight, scaled.data()); });
        }
    } else if (height == 1) {
        // A single row is a 1D texture, sampled texel for texel.
        glEnable(GL_TEXTURE_1D);
        glBindTexture(GL_TEXTURE_1D, name);
        if (hasPixels)
            Checked(width, height, [&] {
                return gluBuild1DMipmaps(GL_TEXTURE_1D, format, width, format, GL_UNSIGNED_BYTE,
                                         pixels);
            });
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    }
}

} // namespace

std::int32_t UploadTexture(std::uint16_t width, std::uint16_t height, std::uint16_t format,
                           const std::uint8_t* pixels) {
    // GL keeps an error until it is asked for; one left by earlier calls is not the upload's.
    while (glGetError() != GL_NO_ERROR) {
    }
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    try {
        Fill(name, width, height, format, pixels);
    } catch (const ETextureUploadError&) {
        glDeleteTextures(1, &name); // unbinds it
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_TEXTURE_2D);
        throw;
    }
    return CheckedNarrow<std::int32_t>(name);
}
