// libFuzzer target: any bytes through the recording reader, as they are and again with every
// checksum made to match (so that the fields behind the checksums are reached too). A refusal
// is fine; a recording read must hold what its checks promise: figures within the limit, their
// bodies, supports that name figures, frames whose split lies within their inputs.
#include "app/recording_file.h"
#include "physics/ragdoll.h"

#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
void PutCrc(std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
    const auto crc = static_cast<std::uint32_t>(crc32(0, b.data() + from, uInt(to - from)));
    for (int i = 0; i < 4; ++i)
        b[to + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// The header's and every whole block's checksum recomputed.
void Reseal(std::vector<std::uint8_t>& b) {
    constexpr std::size_t kHeader = 36;
    if (b.size() < kHeader)
        return;
    PutCrc(b, 0, kHeader - 4);
    for (std::size_t at = kHeader; b.size() - at >= 12;) {
        const std::uint64_t length = U32(b, at + 4);
        if (b.size() - at - 12 < length)
            return;
        PutCrc(b, at, at + 8 + length);
        at += 12 + length;
    }
}

void Check(const std::vector<std::uint8_t>& bytes) {
    try {
        const TRecording recording = DecodeRecording(bytes);
        const TWorldState& world = recording.Start.World;
        bool sound = !world.RagDolls.empty() && world.RagDolls.size() <= LargestRagDollLimit &&
                     world.Bodies.size() == world.RagDolls.size() * RagDollSkeleton().size() &&
                     (recording.IsMoment ? recording.Frames.empty() && recording.ClosingDigest
                                         : !recording.Frames.empty() || recording.ClosingDigest);
        for (const std::int32_t support : world.Supports)
            sound =
                sound && support >= 0 && static_cast<std::size_t>(support) < world.RagDolls.size();
        for (const TRecordedFrame& frame : recording.Frames)
            sound = sound && frame.InputsBeforeDrawing <= frame.Inputs.size();
        if (!sound)
            __builtin_trap();
    } catch (const ERecordingFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    Check(bytes);
    Reseal(bytes);
    Check(bytes);
    return 0;
}
