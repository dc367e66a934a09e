// Recordings in process, without a window: a session recorded through the viewer's own input
// paths plays back to the same bone matrices (twice alike), a moment kept and opened gives the
// same bits, a file cut short plays up to its last complete frame, and every kind of bad file is
// refused with its reason.
#include "app/recording_file.h"
#include "app/replay.h"
#include "app/session_recorder.h"
#include "app/world_control.h"
#include "physics_fixture.h"
#include "physics/uniform_random.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>
#include <zlib.h>

namespace {

const TCamera kCamera{{45, 45, 0}, -30, 640, 480};

struct TState : TProgramState {
    TState() { ResetScene(*this); }
    ~TState() { TearDownScene(*this); }
};

// A client pixel over a figure's bone, searched on a grid.
TPoint FigurePixel(TProgramState& state, const TCamera& camera) {
    for (std::int32_t y = 4; y < camera.Height; y += 8)
        for (std::int32_t x = 4; x < camera.Width; x += 8)
            if (PickRagDollBone(state.World, state.RagDolls, camera, {x, y}))
                return {x, y};
    ADD_FAILURE() << "no figure in sight";
    return {};
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class RecordingTest : public ::testing::Test {
protected:
    RecordingTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("vorrix-recording-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~RecordingTest() override { std::filesystem::remove_all(folder); }

    // One frame as the window makes it: drawn with camera, then advanced unless paused.
    void Frame(TProgramState& state, TSessionRecorder& recorder, const TCamera& camera) {
        recorder.BeginFrame(wall, camera);
        if (!state.Paused)
            AdvanceWorld(state, 0.0213f, camera);
        recorder.EndFrame();
        wall += 1.0 / 60;
    }
    void Frames(TProgramState& state, TSessionRecorder& recorder, int count,
                const TCamera& camera = kCamera) {
        for (int i = 0; i < count; ++i)
            Frame(state, recorder, camera);
    }

    // A session with every kind of input, recorded from a moment some way into a run. Returns
    // the file and leaves the live world's bone matrices in matrices.
    std::filesystem::path RecordSession(std::vector<TMatrix4>& matrices) {
        TState live;
        // The start-up figure come to rest, after long enough that the world's own past would
        // make it go on otherwise than a world just built with the same moment.
        for (int i = 0; i < 1000; ++i)
            AdvanceWorld(live, 0.0213f, kCamera);
        TSessionRecorder recorder(live, kCamera, folder, "session");
        Frames(live, recorder, 20);
        // A drop, back to the start-up scene, then two drops, the second landing on the others.
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
        Frames(live, recorder, 50);
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Reset});
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
        Frames(live, recorder, 100);
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop});
        Frames(live, recorder, 100);
        // A right drag: held, carried up and to the left, thrown.
        const TPoint at = FigurePixel(live, kCamera);
        EXPECT_TRUE(TakeFigure(live, kCamera, at, false));
        for (int i = 0; i < 30; ++i) {
            live.HeldFigure.MoveCursor({at.X - 3 * i, at.Y - 4 * i});
            Frame(live, recorder, kCamera);
        }
        ReleaseFigure(live);
        Frames(live, recorder, 10);
        // Halved past its lowest (- held down), then doubled back up to half the start.
        for (int i = 0; i < 9; ++i)
            ApplyWorldInput(live, {.Kind = TWorldInput::TKind::TimeFactor,
                                   .Value = live.TimeFactor.Shift() - 1});
        for (int i = 0; i < 5; ++i)
            ApplyWorldInput(live, {.Kind = TWorldInput::TKind::TimeFactor,
                                   .Value = live.TimeFactor.Shift() + 1});
        EXPECT_EQ(live.TimeFactor.Shift(), -1);
        Frames(live, recorder, 10);
        // Paused: steps, back and forward through the history, then on from an earlier entry.
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Pause, .Value = 1});
        for (int i = 0; i < 3; ++i) {
            StepWorld(live, kCamera);
            Frame(live, recorder, kCamera);
        }
        // As the keys do: Left three times, Right, Home, End, a held Left's longer travel.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(HistoryBack(live));
            LogHistoryJump(live);
        }
        EXPECT_TRUE(HistoryForward(live));
        LogHistoryJump(live);
        EXPECT_TRUE(HistoryOldest(live));
        LogHistoryJump(live);
        EXPECT_TRUE(HistoryNewest(live));
        LogHistoryJump(live);
        EXPECT_TRUE(HistoryTravel(live, -1, 0.5));
        LogHistoryJump(live);
        Frame(live, recorder, kCamera);
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Pause, .Value = 0});
        // Real time for a while, its factor doubled, then paced by drawing again.
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::RealTime, .Value = 1});
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::TimeFactor,
                               .Value = live.CurrentTimeFactor().Shift() + 1});
        Frames(live, recorder, 10);
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::RealTime, .Value = 0});
        // The camera turns.
        TCamera turned = kCamera;
        for (int i = 0; i < 20; ++i) {
            turned.Rotation.y += 2;
            live.CameraRotation = turned.Rotation;
            Frame(live, recorder, turned);
        }
        Frames(live, recorder, 10, turned);
        ApplyWorldInput(live, {.Kind = TWorldInput::TKind::Drop}); // after the last frame
        const auto path = recorder.Stop(wall, turned);
        matrices = BoneMatrices(live.RagDolls);
        return path;
    }

    // Plays the recording at path into a fresh program state; the bone matrices at its end.
    TReplay::TOutcome Play(const std::filesystem::path& path, std::vector<TMatrix4>& matrices) {
        TState replayed;
        TReplay replay(ReadRecordingFile(path));
        replay.Start(replayed);
        while (!replay.AtEnd())
            replay.NextFrame(replayed);
        const auto outcome = replay.Finish(replayed);
        matrices = BoneMatrices(replayed.RagDolls);
        return outcome;
    }

    std::filesystem::path folder;
    double wall = 0;
};

TEST_F(RecordingTest, ASessionReplaysToTheSameBitsEveryTime) {
    std::vector<TMatrix4> live, first, second;
    const auto path = RecordSession(live);
    EXPECT_EQ(path, folder / "session.vorrix");
    // Nothing else is left: the temporary file became it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_EQ(Play(path, first), TReplay::TOutcome::Exact);
    EXPECT_EQ(Play(path, second), TReplay::TOutcome::Exact);
    EXPECT_EQ(live.size(), 4 * 11u); // reset, then three drops
    EXPECT_EQ(MostFigures(ReadRecordingFile(path)), 4u);
    EXPECT_TRUE(SameBits(live, first));
    EXPECT_TRUE(SameBits(first, second));
}

TEST_F(RecordingTest, RecordingStartedWhileAFigureIsHeldKeepsTheHandAndReplaysExactly) {
    std::filesystem::path path;
    std::vector<TMatrix4> live, replayed;
    {
        TState state;
        for (int i = 0; i < 200; ++i)
            AdvanceWorld(state, 0.0213f, kCamera);
        const TPoint at = FigurePixel(state, kCamera);
        ASSERT_TRUE(TakeFigure(state, kCamera, at, false));
        state.HeldFigure.MoveCursor({at.X - 40, at.Y - 60});
        for (int i = 0; i < 10; ++i)
            AdvanceWorld(state, 0.0213f, kCamera);
        const auto before = state.HeldFigure.NextTarget(state.World, kCamera);
        ASSERT_TRUE(before);
        TSessionRecorder recorder(state, kCamera, folder, "held");
        // Still held, by the same hand: the cursor gives the same target as before.
        const auto after = state.HeldFigure.NextTarget(state.World, kCamera);
        ASSERT_TRUE(after);
        EXPECT_EQ(std::memcmp(&*before, &*after, sizeof *after), 0);
        for (int i = 0; i < 30; ++i) {
            state.HeldFigure.MoveCursor({at.X - 40 + 3 * i, at.Y - 60});
            Frame(state, recorder, kCamera);
        }
        ReleaseFigure(state);
        Frames(state, recorder, 30);
        path = recorder.Stop(wall, kCamera);
        live = BoneMatrices(state.RagDolls);
    }
    EXPECT_TRUE(ReadRecordingFile(path).Start.World.Grab.Held);
    EXPECT_EQ(Play(path, replayed), TReplay::TOutcome::Exact);
    EXPECT_TRUE(SameBits(live, replayed));
}

TEST_F(RecordingTest, ARecordingIsNeverWrittenOverAFile) {
    std::ofstream(folder / "session.vorrix") << "someone else's";
    std::vector<TMatrix4> live;
    EXPECT_EQ(RecordSession(live), folder / "session-2.vorrix");
    EXPECT_EQ(FileBytes(folder / "session.vorrix").size(), 14u);
}

TEST_F(RecordingTest, AMomentKeptAndOpenedHasTheSameBitsAndGoesOnAlike) {
    TState original;
    for (int i = 0; i < 4; ++i)
        ApplyWorldInput(original, {.Kind = TWorldInput::TKind::Drop});
    for (int i = 0; i < 50; ++i)
        AdvanceWorld(original, 2.5f * kNewtonSubStep, kCamera);
    ApplyWorldInput(original, {.Kind = TWorldInput::TKind::TimeFactor, .Value = 1});
    ApplyWorldInput(original, {.Kind = TWorldInput::TKind::RealTime, .Value = 1});
    ApplyWorldInput(original, {.Kind = TWorldInput::TKind::TimeFactor, .Value = -2});
    TCamera camera = kCamera;
    camera.Rotation = {30, 70, 0};
    original.CameraRotation = camera.Rotation;
    const TMoment moment = TakeMoment(original, camera);
    const auto path = SaveMomentFile(folder, "moment", moment, BoneMatrixDigest(original));
    RestartFromMoment(original, moment);
    const std::uint32_t seed = UniformRandomSeed();

    const TRecording read = ReadRecordingFile(path);
    EXPECT_TRUE(read.IsMoment);
    EXPECT_TRUE(read.Frames.empty());
    TState opened;
    PutMoment(opened, read.Start);
    EXPECT_TRUE(SameBits(BoneMatrices(original.RagDolls), BoneMatrices(opened.RagDolls)));
    // Everything the world carries from one sub-step to the next came back, not the poses alone.
    TWorldState kept, back;
    NewtonWorldGetState(original.World, kept);
    NewtonWorldGetState(opened.World, back);
    ASSERT_EQ(kept.Bodies.size(), back.Bodies.size());
    EXPECT_EQ(std::memcmp(kept.Bodies.data(), back.Bodies.data(),
                          kept.Bodies.size() * sizeof(TWorldState::TBody)),
              0)
        << "a body's pose, velocities or stillness did not come back";
    ASSERT_EQ(kept.RagDolls.size(), back.RagDolls.size());
    for (std::size_t i = 0; i < kept.RagDolls.size(); ++i) {
        const TWorldState::TRagDoll &a = kept.RagDolls[i], &b = back.RagDolls[i];
        EXPECT_TRUE(a.Phase == b.Phase && a.InFlight == b.InFlight && a.StillTime == b.StillTime &&
                    a.StillSlowest == b.StillSlowest && a.StillVelocity == b.StillVelocity &&
                    a.Supports == b.Supports)
            << "figure " << i;
    }
    EXPECT_EQ(kept.Supports, back.Supports);
    EXPECT_EQ(kept.PendingTime, back.PendingTime);
    EXPECT_EQ(read.ClosingDigest, BoneMatrixDigest(opened));
    EXPECT_EQ(UniformRandomSeed(), seed);
    EXPECT_EQ(opened.TimeFactor.Shift(), 1);
    EXPECT_TRUE(opened.RealTime);
    EXPECT_EQ(opened.RealTimeFactor.Shift(), -2);
    EXPECT_EQ(opened.CameraRotation.y, 70.0f);
    for (TProgramState* state :
         {static_cast<TProgramState*>(&original), static_cast<TProgramState*>(&opened)})
        for (int i = 0; i < 60; ++i)
            AdvanceWorld(*state, 2.5f * kNewtonSubStep, kCamera);
    EXPECT_TRUE(SameBits(BoneMatrices(original.RagDolls), BoneMatrices(opened.RagDolls)));
}

TEST_F(RecordingTest, AFileCutShortPlaysUpToItsLastCompleteFrame) {
    std::vector<TMatrix4> live;
    const auto path = RecordSession(live);
    const auto bytes = FileBytes(path);
    const TRecording whole = DecodeRecording(bytes);
    ASSERT_GT(whole.Frames.size(), 100u);
    // Cut within the tenth frame from the end: the frames before it are all there.
    std::size_t end = bytes.size();
    for (std::size_t i = 0; i < 10; ++i)
        end -= 12 + 40 + 32 * whole.Frames[whole.Frames.size() - 1 - i].Inputs.size();
    end -= 16 + 12; // the closing block
    for (const std::size_t cut : {end - 5, end - 1, end + 3}) {
        const TRecording part = DecodeRecording(std::span(bytes).first(cut));
        EXPECT_FALSE(part.ClosingDigest);
        EXPECT_EQ(part.Frames.size(), whole.Frames.size() - (cut < end ? 11 : 10));
        const auto partPath = folder / "cut.vorrix.part";
        std::ofstream(partPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cut));
        std::vector<TMatrix4> played;
        EXPECT_EQ(Play(partPath, played), TReplay::TOutcome::CutShort);
    }
}

// The bytes of a short recording, and where its blocks start.
struct TSample {
    std::vector<std::uint8_t> Bytes;
    std::size_t Moment = 36, FirstFrame = 0, End = 0;
};

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(bytes[at + i]) << (8 * i);
    return v;
}
// The checksum of the block at at, made right again after a change.
void Reseal(std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::uint32_t length = GetU32(bytes, at + 4);
    PutU32(bytes, at + 8 + length,
           static_cast<std::uint32_t>(crc32(0, bytes.data() + at, 8 + length)));
}
void ResealHeader(std::vector<std::uint8_t>& bytes) {
    PutU32(bytes, 32, static_cast<std::uint32_t>(crc32(0, bytes.data(), 32)));
}

TEST_F(RecordingTest, BadFilesAreRefusedWithTheirReason) {
    TSample sample;
    {
        TState live;
        TSessionRecorder recorder(live, kCamera, folder, "sample");
        Frames(live, recorder, 3);
        sample.Bytes = FileBytes(recorder.Stop(wall, kCamera));
    }
    const std::vector<std::uint8_t>& good = sample.Bytes;
    sample.FirstFrame = sample.Moment + 12 + GetU32(good, sample.Moment + 4);
    sample.End = good.size() - 28;
    ASSERT_NO_THROW(DecodeRecording(good));
    constexpr std::uint32_t kNaN = 0x7fc00000, kInfinityHigh = 0x7ff00000;
    const std::size_t momentPayload = sample.Moment + 8, framePayload = sample.FirstFrame + 8;

    struct TCase {
        const char* Name;
        std::function<void(std::vector<std::uint8_t>&)> Spoil;
        const char* Reason;
    };
    const std::vector<TCase> cases{
        {"not a Vorrix file",
         [](auto& b) {
             b.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0});
         },
         "not a Vorrix file"},
        {"a newer format version",
         [](auto& b) {
             PutU32(b, 8, 2);
             ResealHeader(b);
         },
         "made by a newer Vorrix (format version 2; this build reads version 1)"},
        {"cut short before its first complete frame",
         [&](auto& b) { b.resize(sample.FirstFrame + 20); },
         "the file is cut short before its first complete frame"},
        {"cut short within its start moment", [&](auto& b) { b.resize(sample.Moment + 100); },
         "the file is cut short before its start moment is complete"},
        {"a checksum mismatch", [&](auto& b) { b[momentPayload + 100] ^= 1; },
         "the checksum of the block at byte 36 does not match"},
        {"counts that do not fit the length",
         [&](auto& b) {
             PutU32(b, momentPayload + 8, 3); // three supports, none there
             Reseal(b, sample.Moment);
         },
         "the start moment's counts (1 figures, 3 supports) do not fit its 1172 bytes"},
        {"a figure count over the limit",
         [&](auto& b) {
             PutU32(b, momentPayload, 1001);
             PutU32(b, momentPayload + 4, 11011);
             Reseal(b, sample.Moment);
         },
         "the start moment has 1001 figures, more than the 1000 this program allows"},
        {"a NaN position",
         [&](auto& b) {
             PutU32(b, momentPayload + 88 + 4, kNaN);
             Reseal(b, sample.Moment);
         },
         "a body's position is not a finite number"},
        {"an infinite frame time",
         [&](auto& b) {
             PutU32(b, framePayload + 4, kInfinityHigh); // a double's upper half
             PutU32(b, framePayload, 0);
             Reseal(b, sample.FirstFrame);
         },
         "a frame's time is not a finite number"},
        {"a 2 GB frame count in a 1 KB file",
         [&](auto& b) {
             PutU32(b, sample.End + 8, 0x80000000u);
             Reseal(b, sample.End);
         },
         "the file claims 2147483648 frames and holds 3"},
        {"a block that claims 2 GB",
         [&](auto& b) { PutU32(b, sample.FirstFrame + 4, 0x80000000u); },
         "a block at byte 1220 claims 2147483648 bytes, more than any block holds"},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.Spoil(bytes);
        const auto path = folder / (std::string(c.Name) + ".vorrix");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const auto before = std::distance(std::filesystem::directory_iterator(folder), {});
        try {
            ReadRecordingFile(path);
            ADD_FAILURE() << c.Name << ": read";
        } catch (const ERecordingFileError& error) {
            EXPECT_EQ(error.Reason(), c.Reason) << c.Name;
            EXPECT_EQ(error.Path(), path) << c.Name;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), before);
    }
    EXPECT_LT(good.size(), 1600u); // the sample is the file of about 1.5 KB the cases spoil
    // No file to read: missing, or a folder.
    for (const auto& path : {folder / "missing.vorrix", folder}) {
        try {
            ReadRecordingFile(path);
            ADD_FAILURE() << path << ": read";
        } catch (const ERecordingFileError& error) {
            EXPECT_EQ(error.Reason(), "there is no file of that name (or it is not a file)");
        }
    }
}

} // namespace
