/*
 * Picks the GL format from the pixel size and uploads the image. Only ETextureUploadError becomes
 * a message box; a side that does not fit 16 bits leaves as an exception from CheckedNarrow,
 * before UploadTexture runs.
 */
#include "reader_upload.h"

#include "platform/checked_math.h"
#include "platform/file_name.h"
#include "platform/message_box.h"
#include "textures/texture_upload.h"

bool UploadReaderImage(const TDecodedImage& image, const std::string& caption,
                       const std::string& fileName, TTextureName& texture) {
    const GLenum format = image.BytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    try {
        texture = static_cast<TTextureName>(
            UploadTexture(CheckedNarrow<std::uint16_t>(image.Width),
                          CheckedNarrow<std::uint16_t>(image.Height), format, image.Pixels.data()));
    } catch (const ETextureUploadError& e) {
        ShowMessageBox(caption, "Couldn't load " + Quoted(fileName) + ": " + e.what());
        return false;
    }
    return true;
}
