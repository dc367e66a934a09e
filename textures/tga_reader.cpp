// The TGA reader: file access, messages and upload around the GL-free decode step.
#include "textures/tga_reader.h"

#include "platform/checked_math.h"
#include "platform/file_name.h"
#include "platform/message_box.h"
#include "textures/texture_upload.h"
#include "textures/tga_decode.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const std::string ErrorCaption = "TGA File Error";

std::string Quoted(const std::string& fileName) {
    return '"' + fileName + '"';
}

// The whole file, opened for reading only, so that read-only files load.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& fileName) {
    // Cleared first, so that a value left by some earlier call is not reported as the reason this
    // open failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved before the message is put together, since the string work in between may change
        // errno.
        const int cause = errno;
        throw EInOutError("Cannot open " + Quoted(fileName) +
                          (cause != 0 ? std::string(": ") + std::strerror(cause) : ""));
    }
    std::vector<std::uint8_t> bytes;
    char chunk[1 << 16];
    // The last read normally comes up short and fails the stream, yet gcount still tells how many
    // bytes arrived; the second test keeps that tail. A file of 100000 bytes gives 65536, then
    // 34464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    // Reaching the end sets only the eof and fail bits, so bad singles out a real read error.
    if (in.bad())
        throw EInOutError("Cannot read " + Quoted(fileName));
    return bytes;
}

// The last two cases yield an empty string; ReadTargaFile handles them itself and never asks for
// their text.
std::string FaultText(TTargaFault fault, const std::string& fileName) {
    switch (fault) {
    case TTargaFault::NotTrueColour:
        return "Couldn't load " + Quoted(fileName) + ". Only 24 and 32bit TGA supported.";
    case TTargaFault::ColourMapped:
        return "Couldn't load " + Quoted(fileName) + ". Colormapped TGA files not supported.";
    case TTargaFault::UnsupportedDepth:
        return "Couldn't load " + Quoted(fileName) + ". Only 24 and 32 bit TGA files supported.";
    case TTargaFault::DataTruncated:
        return "Couldn't read file " + Quoted(fileName) + ".";
    case TTargaFault::HeaderTruncated:
    case TTargaFault::None:
        break;
    }
    return {};
}

} // namespace

bool ReadTargaFile(const std::string& fileName, TTextureName& texture) {
    // The converted path is used for file access only; messages keep the name the caller gave.
    const std::string path = NativeFileName(fileName);
    // Only a regular file counts: not a directory, nor a device that never ends.
    std::error_code error;
    // With the error_code argument a failed status query returns false instead of throwing, so it
    // ends in the same message as a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowMessageBox("TGA Texture", "File not found  - " + fileName);
        return false;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, fileName);
    const TTargaDecodeResult decoded = DecodeTarga(bytes);
    // Must come before the general test below, which would show this fault as an empty message.
    if (decoded.Fault == TTargaFault::HeaderTruncated)
        throw EInOutError("Cannot read the header of " + Quoted(fileName) + ": the file has " +
                          std::to_string(bytes.size()) + " bytes, the header needs " +
                          std::to_string(TargaHeaderSize));
    if (decoded.Fault != TTargaFault::None) {
        ShowMessageBox(ErrorCaption, FaultText(decoded.Fault, fileName));
        return false;
    }
    const TDecodedImage& image = decoded.Image;
    const GLenum format = image.BytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    // The assignment happens only after both sides fit 16 bits and UploadTexture has returned; an
    // exception from either goes to the caller with texture unchanged.
    texture = static_cast<TTextureName>(UploadTexture(CheckedNarrow<std::uint16_t>(image.Width),
                                                      CheckedNarrow<std::uint16_t>(image.Height),
                                                      format, image.Pixels.data()));
    return true;
}
