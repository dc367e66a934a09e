// Recording files to and from bytes: little-endian fixed-width fields, floats as their bits,
// one CRC-32 (zlib's) over the header and one over every block, every value read checked.
#include "recording_codec.h"

#include "app/recording_file.h"
#include "physics/ragdoll.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{0x89, 'V', 'O', 'R', 'R', 'I', 'X', '\n'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kProgramVersionBytes = 16;
// Magic, format version, program version, kind and checksum: 8 + 4 + 16 + 4 + 4 = 36 bytes. The
// checksum comes last and covers the 32 bytes before it.
constexpr std::size_t kHeaderBytes = 8 + 4 + kProgramVersionBytes + 4 + 4;
constexpr std::uint32_t kKindMoment = 1, kKindRecording = 2;

// The first letter goes into the lowest byte, so the little-endian U32 writes the four letters to
// the file in reading order.
constexpr std::uint32_t Tag(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}
constexpr std::uint32_t kTagMoment = Tag("MOMT"), kTagFrame = Tag("FRAM"), kTagEnd = Tag("DONE");
// Larger than a moment of 1000 figures (about 0.8 MB) or a frame of 100,000 inputs.
constexpr std::uint32_t kMaxBlockBytes = 4u << 20;
constexpr std::size_t kBlockFrameBytes = 4 + 4 + 4; // tag, length, checksum

constexpr std::size_t kCameraBytes = 6 * 4;
// 88 bytes: three counts and the seed, the pending time, three flags with one byte of padding, two
// shifts, the held body, the held point, its target and the camera. DecodeMoment relies on this
// sum to keep its reads inside the payload, so a field added to EncodeMomentBlock must be added
// here too.
constexpr std::size_t kMomentFixedBytes = 4 * 4 + 8 + 4 + 4 + 4 + 4 + 4 * 3 + 4 * 3 + kCameraBytes;
// 24 floats, 96 bytes: the six arrays that WriteWorldState puts out for each body.
constexpr std::size_t kBodyBytes = 24 * 4;
// 28 bytes: phase, flight flag and two zeros share the first four, then still time, slowest speed,
// three floats of velocity and the support count.
constexpr std::size_t kFigureBytes = 4 + 4 + 4 + 12 + 4;
constexpr std::size_t kFrameFixedBytes = 8 + kCameraBytes + 4 + 4;
// 32 bytes whatever the kind, so a frame's size follows from its input count alone.
constexpr std::size_t kInputBytes = 4 + 4 + 4 + 4 + 4 * 3 + 4;
constexpr std::size_t kEndBytes = 8 + 8;
constexpr std::int32_t kMaxClientSide = 1 << 16;

// The inner call with Z_NULL returns zlib's starting value for a checksum; the outer one runs the
// bytes through it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Appends fields to a growing buffer with no alignment of its own. Padding appears only where a
// caller asks for Zeros, so the order of calls is the file layout.
class TByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U32(std::uint32_t v) {
        // Shifting instead of copying memory gives the same bytes on any host: 0x01020304 goes out
        // as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // The bits are stored as they are, so a value reads back exactly, with no rounding that could
    // make a replay drift from the original run.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    template <std::size_t N> void F32s(const std::array<float, N>& values) {
        for (const float v : values)
            F32(v);
    }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void Bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // A changeable reference, so that the encoders can move the finished buffer out. The writer is
    // not used again after that.
    std::vector<std::uint8_t>& Data() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// The codec sees bytes and no file name, so the path stays empty and what() is the bare reason.
[[noreturn]] void Bad(const std::string& reason) {
    throw ERecordingFileError({}, reason);
}

// Reads fields from a span that the caller has checked is long enough.
class TByteReader {
public:
    // Holds a view and no copy: the bytes must outlive the reader. No read here checks the end,
    // which is why the decoders compare sizes before they read fields.
    explicit TByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8() { return bytes_[at_++]; }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(bytes_[at_++]) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        // The low half is read in a statement of its own. The operands of | have no fixed order,
        // so two U32 calls in one expression could swap the halves.
        const std::uint64_t low = U32();
        return low | std::uint64_t(U32()) << 32;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32(const char* what) {
        const float v = std::bit_cast<float>(U32());
        // NaN and the infinities stop here. A NaN would otherwise slip through later range checks,
        // since every ordered comparison with it is false.
        if (!std::isfinite(v))
            Bad(std::string(what) + " is not a finite number");
        return v;
    }
    double F64(const char* what) {
        const double v = std::bit_cast<double>(U64());
        if (!std::isfinite(v))
            Bad(std::string(what) + " is not a finite number");
        return v;
    }
    template <std::size_t N> void F32s(std::array<float, N>& values, const char* what) {
        for (float& v : values)
            v = F32(what);
    }
    TVector3 Vector(const char* what) {
        TVector3 v;
        v.x = F32(what);
        v.y = F32(what);
        v.z = F32(what);
        return v;
    }
    void Skip(std::size_t n) { at_ += n; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Wraps a payload as tag, length, payload and checksum. The checksum is taken over all that
// precedes it, so damage to the tag or length shows as well. The 16-byte closing payload becomes a
// block of 28 bytes.
std::vector<std::uint8_t> Block(std::uint32_t tag, TByteWriter& payload) {
    TByteWriter block;
    block.U32(tag);
    block.U32(static_cast<std::uint32_t>(payload.Data().size()));
    block.Bytes(payload.Data());
    block.U32(Crc32(block.Data()));
    // Data() returns a reference, so without the move the whole block would be copied.
    return std::move(block.Data());
}

// Must keep the order of ReadCamera and add up to kCameraBytes: four floats and two integers, 24
// bytes.
void WriteCamera(TByteWriter& out, const TCamera& camera) {
    out.F32(camera.Rotation.x);
    out.F32(camera.Rotation.y);
    out.F32(camera.Rotation.z);
    out.F32(camera.Zoom);
    out.I32(camera.Width);
    out.I32(camera.Height);
}

TCamera ReadCamera(TByteReader& in) {
    TCamera camera{};
    camera.Rotation = in.Vector("the camera's rotation");
    camera.Zoom = in.F32("the camera's zoom");
    camera.Width = in.I32();
    camera.Height = in.I32();
    // Each side may be 1 to 65536. Zero and negative sizes are refused along with larger ones.
    if (camera.Width < 1 || camera.Height < 1 || camera.Width > kMaxClientSide ||
        camera.Height > kMaxClientSide)
        Bad("the window size " + std::to_string(camera.Width) + " x " +
            std::to_string(camera.Height) + " is out of range");
    return camera;
}

// The world state's fields, in one place: the counts first, then every body, every figure, the
// supports and the held body.
void WriteWorldState(TByteWriter& out, const TWorldState& world) {
    // The counts are not written here: EncodeMomentBlock has put them at the front of the payload,
    // where DecodeMoment needs them to check the size.
    for (const auto& body : world.Bodies) {
        out.F32s(body.Position);
        out.F32s(body.Basis);
        out.F32s(body.Linear);
        out.F32s(body.Angular);
        out.F32s(body.StillFrom);
        out.F32s(body.StillCornerFrom);
    }
    for (const auto& figure : world.RagDolls) {
        out.U8(static_cast<std::uint8_t>(figure.Phase));
        out.U8(figure.InFlight ? 1 : 0);
        // Pads the phase and the flag to four bytes, which the reader skips without looking at
        // them.
        out.Zeros(2);
        out.F32(figure.StillTime);
        out.F32(figure.StillSlowest);
        out.F32s(figure.StillVelocity);
        out.U32(figure.Supports);
    }
    for (std::int32_t support : world.Supports)
        out.I32(support);
}

// The three counts come from DecodeMoment, which has already matched them to the payload's size.
// The resizes below therefore ask for no more elements than the payload has bytes for.
void ReadWorldState(TByteReader& in, TWorldState& world, std::size_t bodies, std::size_t figures,
                    std::size_t supports) {
    world.Bodies.resize(bodies);
    for (auto& body : world.Bodies) {
        in.F32s(body.Position, "a body's position");
        in.F32s(body.Basis, "a body's rotation");
        in.F32s(body.Linear, "a body's velocity");
        in.F32s(body.Angular, "a body's angular velocity");
        in.F32s(body.StillFrom, "where a body's centre kept still from");
        in.F32s(body.StillCornerFrom, "where a body's corner kept still from");
    }
    world.RagDolls.resize(figures);
    // Each figure states how many supports it has, and the sum must equal the length of the one
    // shared list. Figures with 2, 0 and 3 need a list of exactly 5.
    std::size_t supportsClaimed = 0;
    for (auto& figure : world.RagDolls) {
        const std::uint8_t phase = in.U8();
        // Checked before the cast, so the enum never holds a number past its last phase, Lost. A
        // phase added after Lost needs this bound moved.
        if (phase > static_cast<std::uint8_t>(TRagDollPhase::Lost))
            Bad("a figure's phase " + std::to_string(phase) + " is unknown");
        figure.Phase = static_cast<TRagDollPhase>(phase);
        const std::uint8_t inFlight = in.U8();
        if (inFlight > 1)
            Bad("a figure's flight flag is " + std::to_string(inFlight));
        figure.InFlight = inFlight == 1;
        in.Skip(2);
        figure.StillTime = in.F32("a figure's still time");
        figure.StillSlowest = in.F32("a figure's slowest speed");
        in.F32s(figure.StillVelocity, "a figure's smoothed velocity");
        figure.Supports = in.U32();
        supportsClaimed += figure.Supports;
    }
    if (supportsClaimed != supports)
        Bad("the figures claim " + std::to_string(supportsClaimed) +
            " supports, the moment holds " + std::to_string(supports));
    world.Supports.resize(supports);
    for (auto& support : world.Supports) {
        support = in.I32();
        // The sign is tested first because the cast would turn -1 into a huge number. With 3
        // figures, 0 to 2 are accepted.
        if (support < 0 || static_cast<std::size_t>(support) >= figures)
            Bad("a support names figure " + std::to_string(support) + " of " +
                std::to_string(figures));
    }
}

// Turns the payload into a moment in a fixed order: enough bytes for the counts, the counts
// against the limit and the skeleton, the exact size, and only then the fields. The later reads
// lean on those earlier checks.
TMoment DecodeMoment(std::span<const std::uint8_t> payload, std::size_t figureLimit) {
    if (payload.size() < kMomentFixedBytes)
        Bad("the start moment's " + std::to_string(payload.size()) +
            " bytes are too few for its counts");
    TByteReader in(payload);
    const std::uint32_t figures = in.U32();
    const std::uint32_t bodies = in.U32();
    const std::uint32_t supports = in.U32();
    if (figures < 1)
        Bad("the start moment has no figures");
    if (figures > figureLimit)
        Bad("the start moment has " + std::to_string(figures) + " figures, more than the " +
            std::to_string(figureLimit) + " this program allows");
    const std::size_t bonesPerFigure = RagDollSkeleton().size();
    // The product is formed in std::size_t, not in 32 bits, so on a 64-bit build a large figure
    // count cannot wrap round to a matching body count.
    if (bodies != std::size_t{figures} * bonesPerFigure)
        Bad("the start moment's " + std::to_string(bodies) + " bodies are not " +
            std::to_string(bonesPerFigure) + " for each of its " + std::to_string(figures) +
            " figures");
    // Worked out in 64 bits, as four bytes for each of up to 4294967295 supports overflow 32. If a
    // skeleton had 10 bones, 2 figures with 3 supports would need 88 + 20 * 96 + 2 * 28 + 3 * 4 =
    // 2076 bytes. Both a shorter and a longer payload are refused.
    const std::uint64_t expected = kMomentFixedBytes + std::uint64_t{bodies} * kBodyBytes +
                                   std::uint64_t{figures} * kFigureBytes +
                                   std::uint64_t{supports} * 4;
    if (expected != payload.size())
        Bad("the start moment's counts (" + std::to_string(figures) + " figures, " +
            std::to_string(supports) + " supports) do not fit its " +
            std::to_string(payload.size()) + " bytes");
    TMoment moment;
    moment.RandomSeed = in.U32();
    moment.World.PendingTime = in.F64("the time pending");
    const std::uint8_t paused = in.U8();
    const std::uint8_t held = in.U8();
    const std::uint8_t realTime = in.U8();
    in.Skip(1);
    if (paused > 1 || held > 1 || realTime > 1)
        Bad("a flag of the start moment is neither 0 nor 1");
    moment.Paused = paused == 1;
    moment.RealTime = realTime == 1;
    // Both factors are stored as shifts with the same limits, so one loop reads and checks them in
    // file order.
    for (std::int32_t* shift : {&moment.TimeFactorShift, &moment.RealTimeFactorShift}) {
        *shift = in.I32();
        if (*shift < TTimeFactor::LowestShift || *shift > TTimeFactor::HighestShift)
            Bad("the time factor's shift " + std::to_string(*shift) + " is out of range");
    }
    auto& grab = moment.World.Grab;
    grab.Held = held == 1;
    grab.Body = in.U32();
    // The body number matters only while something is held; without a grab any number is let
    // through.
    if (grab.Held && grab.Body >= bodies)
        Bad("the held body " + std::to_string(grab.Body) + " is not one of the " +
            std::to_string(bodies));
    in.F32s(grab.Local, "the held point");
    in.F32s(grab.Target, "the held point's target");
    moment.Camera = ReadCamera(in);
    ReadWorldState(in, moment.World, bodies, figures, supports);
    return moment;
}

// Every kind carries all the fields, used or not. The finite number checks and the figure and bone
// check apply to each of them, so unused fields must hold acceptable values too.
TWorldInput DecodeInput(TByteReader& in, std::size_t figureLimit) {
    TWorldInput input;
    const std::uint8_t kind = in.U8();
    in.Skip(3);
    using TKind = TWorldInput::TKind;
    // Treats the kinds as one unbroken range from Drop to Advance. A new kind outside it would be
    // refused until these bounds move.
    if (kind < static_cast<std::uint8_t>(TKind::Drop) ||
        kind > static_cast<std::uint8_t>(TKind::Advance))
        Bad("an input of unknown kind " + std::to_string(kind));
    input.Kind = static_cast<TKind>(kind);
    input.Figure = in.U32();
    input.Bone = in.U32();
    input.Value = in.I32();
    input.Point = in.Vector("an input's point");
    input.Seconds = in.F32("an input's step");
    // Compared with the program's limit and not with the figures of the start moment, because
    // drops and resets change their number as the recording plays.
    if (input.Figure >= figureLimit || input.Bone >= RagDollSkeleton().size())
        Bad("an input names figure " + std::to_string(input.Figure) + ", bone " +
            std::to_string(input.Bone) + ", beyond the figures this program allows");
    // What Value may hold depends on the kind, so each kind that restricts it has its own test.
    if ((input.Kind == TKind::Pause || input.Kind == TKind::RealTime) && input.Value != 0 &&
        input.Value != 1)
        Bad("a pause or real time input's value " + std::to_string(input.Value) +
            " is neither 0 nor 1");
    // Only the lower end can be judged here, as no history is at hand to give its length.
    if (input.Kind == TKind::HistoryJump && input.Value < 0)
        Bad("a history jump to entry " + std::to_string(input.Value));
    if (input.Kind == TKind::TimeFactor &&
        (input.Value < TTimeFactor::LowestShift || input.Value > TTimeFactor::HighestShift))
        Bad("a time factor input's shift " + std::to_string(input.Value) + " is out of range");
    return input;
}

TRecordedFrame DecodeFrame(std::span<const std::uint8_t> payload, std::size_t figureLimit) {
    if (payload.size() < kFrameFixedBytes)
        Bad("a frame's " + std::to_string(payload.size()) + " bytes are too few for its counts");
    TByteReader in(payload);
    TRecordedFrame frame;
    frame.WallSeconds = in.F64("a frame's time");
    if (frame.WallSeconds < 0)
        Bad("a frame's time is negative");
    frame.Camera = ReadCamera(in);
    const std::uint32_t inputs = in.U32();
    frame.InputsBeforeDrawing = in.U32();
    // 40 bytes plus 32 for each input: a frame of 3 inputs must be exactly 136. The test comes
    // before the reserve below, so a false count cannot ask for a huge allocation.
    if (kFrameFixedBytes + std::uint64_t{inputs} * kInputBytes != payload.size())
        Bad("a frame's count of " + std::to_string(inputs) + " inputs does not fit its " +
            std::to_string(payload.size()) + " bytes");
    // Equality is allowed and means that every input came before the drawing.
    if (frame.InputsBeforeDrawing > inputs)
        Bad("a frame has " + std::to_string(frame.InputsBeforeDrawing) +
            " inputs before its drawing of " + std::to_string(inputs));
    frame.Inputs.reserve(inputs);
    for (std::uint32_t i = 0; i < inputs; ++i)
        frame.Inputs.push_back(DecodeInput(in, figureLimit));
    return frame;
}

} // namespace

std::string_view BuildProgramVersion() {
    return VORRIX_VERSION;
}

// The base class is always constructed first, so its message is put together while path and reason
// are still whole; only then are they moved into the members.
ERecordingFileError::ERecordingFileError(std::filesystem::path path, std::string reason)
    : std::runtime_error(path.empty() ? reason : "\"" + path.string() + "\": " + reason),
      path_(std::move(path)), reason_(std::move(reason)) {}

std::vector<std::uint8_t> EncodeHeader(bool isMoment, std::string_view programVersion) {
    TByteWriter out;
    out.Bytes(kMagic);
    out.U32(kFormatVersion);
    // Starts as all zeros, so a short version is padded. One longer than 16 bytes is cut and has
    // no closing zero, which DecodeRecording allows for.
    std::array<std::uint8_t, kProgramVersionBytes> version{};
    std::memcpy(version.data(), programVersion.data(),
                std::min(programVersion.size(), version.size()));
    out.Bytes(version);
    out.U32(isMoment ? kKindMoment : kKindRecording);
    // Taken before it is appended itself, so it covers the 32 bytes written so far.
    out.U32(Crc32(out.Data()));
    return std::move(out.Data());
}

// The writing side of DecodeMoment: fields, widths and padding must change in both together, along
// with kMomentFixedBytes.
std::vector<std::uint8_t> EncodeMomentBlock(const TMoment& moment) {
    const TWorldState& world = moment.World;
    TByteWriter out;
    out.U32(static_cast<std::uint32_t>(world.RagDolls.size()));
    out.U32(static_cast<std::uint32_t>(world.Bodies.size()));
    out.U32(static_cast<std::uint32_t>(world.Supports.size()));
    out.U32(moment.RandomSeed);
    out.F64(world.PendingTime);
    out.U8(moment.Paused ? 1 : 0);
    out.U8(world.Grab.Held ? 1 : 0);
    out.U8(moment.RealTime ? 1 : 0);
    out.Zeros(1);
    out.I32(moment.TimeFactorShift);
    out.I32(moment.RealTimeFactorShift);
    out.U32(world.Grab.Body);
    out.F32s(world.Grab.Local);
    out.F32s(world.Grab.Target);
    WriteCamera(out, moment.Camera);
    WriteWorldState(out, world);
    return Block(kTagMoment, out);
}

// The writing side of DecodeFrame and DecodeInput, field for field. The three zeros after the kind
// bring it to four bytes.
std::vector<std::uint8_t> EncodeFrameBlock(const TRecordedFrame& frame) {
    TByteWriter out;
    out.F64(frame.WallSeconds);
    WriteCamera(out, frame.Camera);
    out.U32(static_cast<std::uint32_t>(frame.Inputs.size()));
    out.U32(frame.InputsBeforeDrawing);
    for (const TWorldInput& input : frame.Inputs) {
        out.U8(static_cast<std::uint8_t>(input.Kind));
        out.Zeros(3);
        out.U32(input.Figure);
        out.U32(input.Bone);
        out.I32(input.Value);
        out.F32(input.Point.x);
        out.F32(input.Point.y);
        out.F32(input.Point.z);
        out.F32(input.Seconds);
    }
    return Block(kTagFrame, out);
}

// Marks a file as complete. The count lets the reader compare the frames it found with those that
// were written.
std::vector<std::uint8_t> EncodeEndBlock(std::uint64_t frameCount, std::uint64_t closingDigest) {
    TByteWriter out;
    out.U64(frameCount);
    out.U64(closingDigest);
    return Block(kTagEnd, out);
}

// Checks the header, then walks the blocks: one moment, any frames, one closing block. A damaged
// block throws, but a recording that merely stops early still yields its complete frames. A
// moment's file must be whole.
TRecording DecodeRecording(std::span<const std::uint8_t> bytes, std::size_t figureLimit) {
    // Tested before the header's length, so a short file of another sort is called foreign and not
    // cut short.
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        Bad("not a Vorrix file");
    if (bytes.size() < kHeaderBytes)
        Bad("the file is cut short within its header");
    TByteReader header(bytes.first(kHeaderBytes));
    header.Skip(kMagic.size());
    const std::uint32_t version = header.U32();
    // Byte 12 lies past the magic (8) and the format version (4). The text is taken from the bytes
    // directly, so the header reader has to skip it afterwards.
    std::string programVersion(reinterpret_cast<const char*>(bytes.data()) + 12,
                               kProgramVersionBytes);
    programVersion.resize(programVersion.find('\0') == std::string::npos
                              ? programVersion.size()
                              : programVersion.find('\0'));
    header.Skip(kProgramVersionBytes);
    const std::uint32_t kind = header.U32();
    // Comes before the version and kind are judged, so a damaged version number is reported as
    // damage and not as a newer format.
    if (header.U32() != Crc32(bytes.first(kHeaderBytes - 4)))
        Bad("the header's checksum does not match");
    if (version > kFormatVersion)
        Bad("made by a newer Vorrix (format version " + std::to_string(version) +
            "; this build reads version " + std::to_string(kFormatVersion) + ")");
    if (version < 1)
        Bad("format version 0 is not one Vorrix ever wrote");
    if (kind != kKindMoment && kind != kKindRecording)
        Bad("the file's kind " + std::to_string(kind) + " is neither a moment nor a recording");

    TRecording recording;
    recording.IsMoment = kind == kKindMoment;
    recording.ProgramVersion = programVersion;
    bool haveMoment = false;
    std::size_t at = kHeaderBytes;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < 8)
            break; // cut short within a block's tag and length
        TByteReader frameOf(bytes.subspan(at, 8));
        const std::uint32_t tag = frameOf.U32();
        const std::uint32_t length = frameOf.U32();
        // Tag and length have to be judged before the checksum, since the length is what tells
        // where the checksum lies.
        if (tag != kTagMoment && tag != kTagFrame && tag != kTagEnd)
            Bad("an unknown block at byte " + std::to_string(at));
        // Must precede the test for a cut block: a damaged, huge length would otherwise pass for a
        // file that ends early, and the frames after it would be dropped in silence.
        if (length > kMaxBlockBytes)
            Bad("a block at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                " bytes, more than any block holds");
        // A whole block takes its length plus 12 bytes. With fewer left the loop ends, and the
        // blocks before it are kept.
        if (left < kBlockFrameBytes + length)
            break; // cut short within the block
        const auto block = bytes.subspan(at, 8 + length);
        TByteReader crc(bytes.subspan(at + 8 + length, 4));
        if (crc.U32() != Crc32(block))
            Bad("the checksum of the block at byte " + std::to_string(at) + " does not match");
        const auto payload = block.subspan(8);
        // Moved on before the payload is decoded, because the closing block compares this position
        // with the file's size to find trailing bytes.
        at += kBlockFrameBytes + length;
        if (!haveMoment && tag != kTagMoment)
            Bad("the file does not begin with a moment");
        if (tag == kTagMoment) {
            if (haveMoment)
                Bad("the file holds a second start moment");
            recording.Start = DecodeMoment(payload, figureLimit);
            haveMoment = true;
        } else if (tag == kTagFrame) {
            if (recording.IsMoment)
                Bad("a moment's file holds a frame");
            recording.Frames.push_back(DecodeFrame(payload, figureLimit));
            // Equal times are allowed: 0.5, 0.5, 0.7 passes, while 0.5, 0.4 is refused at frame 2,
            // counted from one.
            if (recording.Frames.size() > 1 &&
                recording.Frames.back().WallSeconds <
                    recording.Frames[recording.Frames.size() - 2].WallSeconds)
                Bad("frame " + std::to_string(recording.Frames.size()) +
                    "'s time goes back before the one before it");
        } else {
            if (payload.size() != kEndBytes)
                Bad("the closing block's " + std::to_string(payload.size()) +
                    " bytes are not the " + std::to_string(kEndBytes) + " it holds");
            TByteReader end(payload);
            const std::uint64_t frames = end.U64();
            const std::uint64_t digest = end.U64();
            // Catches whole frames that were lost or repeated, which the checksums of the single
            // blocks cannot show.
            if (frames != recording.Frames.size())
                Bad("the file claims " + std::to_string(frames) + " frames and holds " +
                    std::to_string(recording.Frames.size()));
            if (at != bytes.size())
                Bad("there are " + std::to_string(bytes.size() - at) +
                    " bytes after the file's end");
            recording.ClosingDigest = digest;
            // The one successful way out for a moment's file, and the only one that sets
            // ClosingDigest.
            return recording;
        }
    }
    // Reached only when no closing block was found. What is left to decide is whether the part
    // that was read is of use by itself.
    if (!haveMoment)
        Bad("the file is cut short before its start moment is complete");
    if (recording.IsMoment)
        Bad("the moment's file is cut short before its end");
    if (recording.Frames.empty())
        Bad("the file is cut short before its first complete frame");
    // A recording without its closing block: every complete frame is there, but ClosingDigest was
    // not set from the file.
    return recording;
}
