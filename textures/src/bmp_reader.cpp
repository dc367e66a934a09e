// The BMP reader: file access, messages and upload around the GL-free decode step.
#include "textures/bmp_reader.h"

#include "platform/file_read.h"
#include "platform/message_box.h"
#include "reader_upload.h"
#include "textures/bmp_decode.h"

#include <vector>

namespace {

// Reads the whole file, decodes it in memory and lets UploadReaderImage finish the job, its result
// becoming the caller's. A failed read or a returned fault shows a message and stops before
// texture is passed on.
const std::string Caption = "BMP Unit";

std::string FaultText(TBitmapFault fault) {
    switch (fault) {
    case TBitmapFault::HeaderTruncated:
        return "Error reading bitmap header";
    case TBitmapFault::PaletteTruncated:
        return "Error reading palette";
    case TBitmapFault::DataTruncated:
        return "Error reading bitmap data";
    case TBitmapFault::Unsupported:
        return "Unsupported bitmap: only uncompressed 24- and 32-bit bitmaps can be read";
    // A single row of 5 pixels at 24 bits takes 15 bytes, padded to 16, so a header declaring 15
    // ends here.
    case TBitmapFault::DataTooSmall:
        return "Error reading bitmap data: the image size in the header is too small for the "
               "image";
    // Not reached from ReadBitmapFile, which asks for a text only after ruling out None.
    case TBitmapFault::None:
        break;
    }
    return {};
}

} // namespace

bool ReadBitmapFile(const std::string& fileName, TTextureName& texture) {
    std::vector<std::uint8_t> bytes;
    // Only the read is guarded, so exceptions DecodeBitmap raises for bad sizes still reach the
    // caller.
    try {
        bytes = ReadWholeFile(fileName, MaxImageFileBytes);
    } catch (const EInOutError&) {
        // Missing, not a regular file, unreadable or too large: all one to this reader.
        ShowMessageBox(Caption, "Error opening " + fileName);
        return false;
    }
    const TBitmapDecodeResult decoded = DecodeBitmap(bytes);
    if (decoded.Fault != TBitmapFault::None) {
        ShowMessageBox(Caption, FaultText(decoded.Fault));
        return false;
    }
    return UploadReaderImage(decoded.Image, Caption, fileName, texture);
}
