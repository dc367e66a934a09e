// The JPEG reader: file, failure message and upload around the GL-free decoding step.
#include "textures/jpeg_reader.h"

#include "platform/checked_math.h"
#include "platform/file_read.h"
#include "platform/message_box.h"
#include "textures/jpeg_decode.h"
#include "textures/texture_upload.h"

#include <optional>

bool ReadJpegFile(const std::string& fileName, TTextureName& texture) {
    std::optional<TDecodedImage> image;
    try {
        image = DecodeJpeg(ReadWholeFile(fileName, MaxImageFileBytes));
    } catch (const EInOutError&) {
        // Missing, not a regular file, unreadable or too large: reported as a load failure.
    }
    if (!image) {
        ShowMessageBox("BMP Unit", "Couldn't load JPG - \"" + fileName + "\"");
        return false;
    }
    texture = static_cast<TTextureName>(UploadTexture(CheckedNarrow<std::uint16_t>(image->Width),
                                                      CheckedNarrow<std::uint16_t>(image->Height),
                                                      GL_RGBA, image->Pixels.data()));
    return true;
}
