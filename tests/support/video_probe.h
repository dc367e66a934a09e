// Reading a video file back with FFmpeg's own demuxing and decoding, for tests of what the
// program writes: what the container says and every frame decoded, as RGB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TProbedVideo {
    std::string Container; // the demuxer's name, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    std::string Codec;     // "h264", "vp9"
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    double FramesPerSecond = 0;    // the stream's average rate
    std::int64_t StreamFrames = 0; // as the container counts them (0 where it does not)
    std::int64_t DecodedFrames = 0;
    std::vector<std::vector<std::uint8_t>> Frames; // each Width x Height RGB, top row first
};

// Throws std::runtime_error naming the file when it cannot be read as a video.
TProbedVideo ProbeVideo(const std::filesystem::path& path);

// How far two pictures' bytes are apart: the mean of the absolute differences, the largest one,
// and the share of bytes more than a quarter of the range (64) apart. A lossy encoder moves
// most bytes a little, and a few far on thin saturated edges (its 4:2:0 colour); another picture
// moves many far.
struct TPictureDifference {
    double Mean = 0;
    int Largest = 0;
    double FarShare = 0;
};
TPictureDifference DifferenceOf(const std::vector<std::uint8_t>& a,
                                const std::vector<std::uint8_t>& b);
