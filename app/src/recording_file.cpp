// Recording files on disk: read whole and decoded; written block by block as a new file
// (TNewFile: a temporary name, renamed without replacing anything when complete).
#include "app/recording_file.h"

#include "platform/file_read.h"
#include "recording_codec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A recording of several hours stays well below this.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 31;

} // namespace

TRecording ReadRecordingFile(const std::filesystem::path& path, std::size_t figureLimit) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path.string(), kMaxFileBytes);
    } catch (const EFileNotFound&) {
        throw ERecordingFileError(path, "there is no file of that name (or it is not a file)");
    } catch (const EInOutError& error) {
        // The reader's message names the file as well: the reason is what follows the name.
        const std::string message = error.what();
        const auto named = message.find("\": ");
        throw ERecordingFileError(path, named == std::string::npos ? message
                                                                   : message.substr(named + 3));
    }
    try {
        return DecodeRecording(bytes, figureLimit);
    } catch (const ERecordingFileError& error) {
        throw ERecordingFileError(path, error.Reason());
    }
}

TRecordingWriter::TRecordingWriter(const std::filesystem::path& folder, const std::string& stem,
                                   const TMoment& start)
    : file_(folder, stem, RecordingFileExtension) {
    Write(EncodeHeader(false, BuildProgramVersion()));
    Write(EncodeMomentBlock(start));
}

void TRecordingWriter::Write(std::span<const std::uint8_t> bytes) {
    // Each block handed to the system whole as soon as it is made: a program killed later
    // leaves it in the file.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.Stream()) != bytes.size() ||
        std::fflush(file_.Stream()) != 0)
        throw EWriteError(file_.TemporaryPath(), std::strerror(errno));
    bytes_ += bytes.size();
}

void TRecordingWriter::AddFrame(const TRecordedFrame& frame) {
    if (!path_.empty())
        throw std::logic_error("TRecordingWriter::AddFrame: the recording is finished");
    Write(EncodeFrameBlock(frame));
    ++frames_;
}

std::filesystem::path TRecordingWriter::Finish(std::uint64_t closingDigest) {
    if (!path_.empty())
        throw std::logic_error("TRecordingWriter::Finish: the recording is finished");
    Write(EncodeEndBlock(frames_, closingDigest));
    path_ = file_.Commit();
    return path_;
}

std::filesystem::path SaveMomentFile(const std::filesystem::path& folder, const std::string& stem,
                                     const TMoment& moment, std::uint64_t closingDigest) {
    TNewFile file(folder, stem, RecordingFileExtension);
    for (const auto& bytes : {EncodeHeader(true, BuildProgramVersion()), EncodeMomentBlock(moment),
                              EncodeEndBlock(0, closingDigest)})
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size())
            throw EWriteError(file.TemporaryPath(), std::strerror(errno));
    return file.Commit();
}
