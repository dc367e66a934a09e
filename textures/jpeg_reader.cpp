// The JPEG reader: file, failure message and upload around the GL-free decoding step.
#include "textures/jpeg_reader.h"

#include "platform/checked_math.h"
#include "platform/file_name.h"
#include "platform/message_box.h"
#include "textures/jpeg_decode.h"
#include "textures/texture_upload.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// A JPEG of the largest image the decoder accepts is far smaller; bigger files are refused
// before they are read rather than filling memory.
constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{256} << 20;

// The whole file, or nothing when it is missing, not a regular file, too big or unreadable.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > MaxFileBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

} // namespace

bool ReadJpegFile(const std::string& fileName, TTextureName& texture) {
    std::optional<TDecodedImage> image;
    if (const auto file = ReadWholeFile(NativeFileName(fileName)))
        image = DecodeJpeg(*file);
    if (!image) {
        ShowMessageBox("BMP Unit", "Couldn't load JPG - \"" + fileName + "\"");
        return false;
    }
    texture = static_cast<TTextureName>(UploadTexture(CheckedNarrow<std::uint16_t>(image->Width),
                                                      CheckedNarrow<std::uint16_t>(image->Height),
                                                      GL_RGBA, image->Pixels.data()));
    return true;
}
