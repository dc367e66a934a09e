// A new file written safely: made under a temporary name in the folder it is meant for, and only
// once it is complete renamed to its final name, the first of stem.ext, stem-2.ext, stem-3.ext,
// ... that no file has. So a program killed while writing leaves no file under a final name,
// and no file is ever replaced, not even one made at the same moment by someone else.
#pragma once

#include "platform/file_read.h"

#include <cstdio>
#include <filesystem>
#include <string>

// A file that could not be written: "Cannot write \"<path>\": <reason>", with both parts kept
// for a message that shows them apart.
class EWriteError : public EInOutError {
public:
    EWriteError(std::filesystem::path path, std::string reason)
        : EInOutError("Cannot write \"" + path.string() + "\": " + reason), path_(std::move(path)),
          reason_(std::move(reason)) {}
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

class TNewFile {
public:
    // Creates the empty temporary file "." + stem + "-XXXXXXXX.part" (X random) in folder, open
    // for writing through Stream(). A folder that cannot be written to (missing, not a folder,
    // no permission) raises EWriteError "Cannot write \"folder/stem.ext\": <the system's reason>".
    TNewFile(const std::filesystem::path& folder, std::string stem, std::string extension);
    // Removes the temporary file unless Commit has given it its final name.
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // The open temporary file (null once Commit or Close has run). Code that writes the file by
    // its name instead (an encoder opening TemporaryPath()) calls Close first.
    std::FILE* Stream() const { return stream_; }
    // Closes the stream, the data flushed to the disk; a failure (a full disk) raises EWriteError
    // with the final name and the reason. Runs at most once; Commit runs it when it has not run.
    void Close();
    // Closes the file, then renames it to the first free final name and returns that path. After
    // kMaxSuffix names taken, EWriteError.
    std::filesystem::path Commit();

    static constexpr int kMaxSuffix = 9999;

private:
    [[noreturn]] void RaiseError(const std::string& reason) const;

    std::filesystem::path folder_;
    std::string stem_, extension_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};
