// The JPEG reader: file, failure message and upload around the GL-free decoding step.
#include "textures/jpeg_reader.h"

#include "platform/file_read.h"
#include "platform/message_box.h"
#include "reader_upload.h"
#include "textures/jpeg_decode.h"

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
    return UploadReaderImage(*image, "BMP Unit", fileName, texture);
}
