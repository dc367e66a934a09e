// Writing a video file with FFmpeg's libraries: RGB pictures of one size at a fixed frame rate,
// turned into 4:2:0 YUV (BT.709, limited range, tagged so) and encoded as H.264 in MP4 or VP9 in
// WebM, as the file's name ends. The file is written under a temporary name in the same folder
// and takes its own name only once complete, never over a file that is there (new_file.h): a
// writer that is abandoned (an error, Ctrl+C) leaves nothing behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

// The frame rates a video can have, in frames a second.
inline constexpr std::int32_t MinVideoFramesPerSecond = 1;
inline constexpr std::int32_t MaxVideoFramesPerSecond = 1000;

// The container and codec a file name asks for: ".mp4" H.264, ".webm" VP9, in any letter case.
enum class TVideoKind { H264InMp4, Vp9InWebm };

// The kind for path's ending. Any other ending, or one whose encoder this FFmpeg lacks, raises
// EInOutError naming the file and what can be written instead.
TVideoKind VideoKindFor(const std::filesystem::path& path);

class TVideoWriter {
public:
    // Starts writing width x height pictures (both even, at least 2) at framesPerSecond (Min- to
    // MaxVideoFramesPerSecond) to path: checks the kind, that no file of that name exists and that
    // the folder takes a new file, and opens the encoder. Sizes and rates outside those raise
    // std::invalid_argument; everything else EInOutError naming the file and the reason.
    TVideoWriter(std::filesystem::path path, std::int32_t width, std::int32_t height,
                 std::int32_t framesPerSecond);
    // Without Finish, removes the temporary file: no partial video is left.
    ~TVideoWriter();
    TVideoWriter(const TVideoWriter&) = delete;
    TVideoWriter& operator=(const TVideoWriter&) = delete;

    // Encodes the next picture: width x height RGB bytes, top row first, rows packed. Pictures
    // of another size raise std::invalid_argument; an encoder or disk error EInOutError.
    void AddFrame(std::span<const std::uint8_t> rgb);

    // Drains the encoder, completes the file and gives it its name. Returns that name: the one
    // asked for, or, when a file took it meanwhile (which stays as it is), the first free one of
    // stem-2.ext, stem-3.ext, ...
    std::filesystem::path Finish();

    std::int64_t FramesWritten() const { return frames_; }

private:
    struct TEncoder;
    std::filesystem::path path_;
    std::int32_t width_;
    std::int32_t height_;
    std::int64_t frames_ = 0;
    std::unique_ptr<TEncoder> encoder_;
};
