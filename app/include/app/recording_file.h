// Moments and recordings in a file (the format is docs/recording-format.md): reading one whole,
// checked field by field, and writing one, a recording frame by frame as it goes under a
// temporary name that becomes its own when it ends, so that a file of that name is complete.
#pragma once

#include "app/program_constants.h"
#include "app/recording.h"
#include "platform/new_file.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

// What a moment's or recording's file is called: stem.vorrix.
inline constexpr const char* RecordingFileExtension = ".vorrix";

// A file that is not a moment or recording this build can play, or cannot be read or written.
// Reason() is one line that says why, Path() the file (empty for bytes read from memory).
class ERecordingFileError : public std::runtime_error {
public:
    ERecordingFileError(std::filesystem::path path, std::string reason);
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

// The recording that bytes hold, every field checked: ERecordingFileError with the reason for a
// file that is not a Vorrix file, from a newer format, cut short before its first complete
// frame, fails a checksum, holds counts that do not fit its length, more figures than
// figureLimit, or a value that is not finite or not in its range. A recording cut short later
// (the program stopped while recording) comes back with its complete frames and no
// ClosingDigest.
TRecording DecodeRecording(std::span<const std::uint8_t> bytes,
                           std::size_t figureLimit = LargestRagDollLimit);
// The same from the file at path; a file that cannot be read, or is larger than any recording,
// raises ERecordingFileError too. Nothing is written.
TRecording ReadRecordingFile(const std::filesystem::path& path,
                             std::size_t figureLimit = LargestRagDollLimit);

// A recording written as it goes, as a new file in folder (TNewFile): under a temporary name
// until Finish gives it the first free one of stem.vorrix, stem-2.vorrix, ... The header and
// start moment are written at once, each frame when it is added, every block whole and handed
// to the system, so the temporary file of a program killed while recording plays up to its last
// complete frame. Errors: EWriteError naming the file and the system's reason.
class TRecordingWriter {
public:
    TRecordingWriter(const std::filesystem::path& folder, const std::string& stem,
                     const TMoment& start);
    // Unfinished, the temporary file goes with it (a recording abandoned after a write error).

    void AddFrame(const TRecordedFrame& frame);
    // Writes the closing digest and gives the file its name. Returns the path it has now.
    std::filesystem::path Finish(std::uint64_t closingDigest);

    const std::filesystem::path& Path() const { return path_; } // once finished
    const std::filesystem::path& PartPath() const { return file_.TemporaryPath(); }
    std::size_t FrameCount() const { return frames_; }
    std::uint64_t Bytes() const { return bytes_; } // written so far

private:
    void Write(std::span<const std::uint8_t> bytes);

    TNewFile file_;
    std::filesystem::path path_;
    std::size_t frames_ = 0;
    std::uint64_t bytes_ = 0;
};

// F5: moment as a new file in folder (TNewFile), stem.vorrix or the next free name;
// closingDigest is of the moment's bones. Returns the path written; EInOutError as
// TRecordingWriter.
std::filesystem::path SaveMomentFile(const std::filesystem::path& folder, const std::string& stem,
                                     const TMoment& moment, std::uint64_t closingDigest);
