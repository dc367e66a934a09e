// The TGA reader: file access, messages and upload around the GL-free decode step.
#include "textures/tga_reader.h"

#include "platform/file_name.h"
#include "platform/file_read.h"
#include "platform/message_box.h"
#include "reader_upload.h"
#include "textures/tga_decode.h"

#include <vector>

namespace {

const std::string ErrorCaption = "TGA File Error";

// Has text only for the faults that end in a message box. HeaderTruncated and None give an empty
// string, so ReadTargaFile must deal with both before it calls this.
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
    // Opened for reading only, so that read-only files load. Any other failure to read an
    // existing file goes to the caller as EInOutError.
    std::vector<std::uint8_t> bytes;
    // Only a missing file is answered here with a message and false, and texture is then left as
    // it was.
    try {
        bytes = ReadWholeFile(fileName, MaxImageFileBytes);
    } catch (const EFileNotFound&) {
        ShowMessageBox("TGA Texture", "File not found  - " + fileName);
        return false;
    }
    const TTargaDecodeResult decoded = DecodeTarga(bytes);
    // Tested ahead of the general fault branch: a file too short for its header is thrown to the
    // caller, while the other faults are shown. In the other order the user would get a message
    // box with no text.
    if (decoded.Fault == TTargaFault::HeaderTruncated)
        throw EInOutError("Cannot read the header of " + Quoted(fileName) + ": the file has " +
                          std::to_string(bytes.size()) + " bytes, the header needs " +
                          std::to_string(TargaHeaderSize));
    if (decoded.Fault != TTargaFault::None) {
        ShowMessageBox(ErrorCaption, FaultText(decoded.Fault, fileName));
        return false;
    }
    // A failed upload is reported in there, under the same caption as the decoding faults.
    return UploadReaderImage(decoded.Image, ErrorCaption, fileName, texture);
}
