// The bytes of a recording file (docs/recording-format.md): the header and the blocks a writer
// puts down one after another, each as it becomes known.
#pragma once

#include "app/recording.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The header: magic, format version, program version, kind, its own checksum.
std::vector<std::uint8_t> EncodeHeader(bool isMoment, std::string_view programVersion);
// The blocks: tag, length, payload, checksum.
std::vector<std::uint8_t> EncodeMomentBlock(const TMoment& moment);
std::vector<std::uint8_t> EncodeFrameBlock(const TRecordedFrame& frame);
std::vector<std::uint8_t> EncodeEndBlock(std::uint64_t frameCount, std::uint64_t closingDigest);

// The program version this build writes into the header.
std::string_view BuildProgramVersion();
