// The BMP reader: file access, messages and upload around the GL-free decode step.
#include "textures/bmp_reader.h"

#include "platform/checked_math.h"
#include "platform/file_name.h"
#include "platform/message_box.h"
#include "textures/bmp_decode.h"
#include "textures/texture_upload.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// Loads a bitmap in three stages, each reached only when the one before succeeded: the bytes are
// read into memory, decoded, and passed to GL. A failed read or a fault returned by the decoder
// ends in a message box and False. Exceptions from decoding or upload are not caught here and go
// on to the caller.
const std::string Caption = "BMP Unit";

// The whole file, or nothing when it cannot be opened or read. Only regular files count: a
// directory or a device would fail or never end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    // With an error_code, a path that is missing or can't be examined gives false instead of an
    // exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char chunk[1 << 16];
    // The last chunk usually comes up short, which fails the read although gcount is above 0, so
    // both are tested: 70000 bytes arrive as 65536, then 4464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    // Reaching the end sets only eof and fail; bad means a real read error. An empty file
    // therefore passes, and DecodeBitmap refuses it as HeaderTruncated.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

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
    case TBitmapFault::DataTooSmall:
        return "Error reading bitmap data: the image size in the header is too small for the "
               "image";
    case TBitmapFault::None:
        break;
    }
    return {};
}

} // namespace

bool ReadBitmapFile(const std::string& fileName, TTextureName& texture) {
    const auto bytes = ReadWholeFile(NativeFileName(fileName));
    if (!bytes) {
        ShowMessageBox(Caption, "Error opening " + fileName);
        return false;
    }
    const TBitmapDecodeResult decoded = DecodeBitmap(*bytes);
    if (decoded.Fault != TBitmapFault::None) {
        ShowMessageBox(Caption, FaultText(decoded.Fault));
        return false;
    }
    const TDecodedImage& image = decoded.Image;
    // Assigned only after the upload returns, so an exception leaves the caller's old name in
    // place.
    texture = static_cast<TTextureName>(UploadTexture(CheckedNarrow<std::uint16_t>(image.Width),
                                                      CheckedNarrow<std::uint16_t>(image.Height),
                                                      GL_RGB, image.Pixels.data()));
    return true;
}
