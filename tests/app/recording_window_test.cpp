// Recording and playback in the main window, with a clock the test drives: a window closed while
// recording leaves a complete recording under its own name, and that recording opened in a new
// window plays back to "replayed exactly", the world going on live from there.
#include "app/recording_file.h"
#include "app_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class RecordingWindowTest : public GLFormTest {
protected:
    RecordingWindowTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("vorrix-recording-window-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::setenv("XDG_VIDEOS_DIR", folder.c_str(), 1);
        clock.CounterStep = 2'000; // each frame's drawing takes 2 ms: a step of 0.02 s
    }
    ~RecordingWindowTest() override {
        ::unsetenv("XDG_VIDEOS_DIR");
        std::filesystem::remove_all(folder);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            bool done = true;
            form->ApplicationEventsIdle(done);
        }
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    }

    FakeClock clock;
    std::filesystem::path folder;
};

TEST_F(RecordingWindowTest, AWindowClosedWhileRecordingLeavesARecordingThatReplaysExactly) {
    Start(&clock);
    Frames(100);
    form->FormKeyDown(KeyF9, 0);
    ASSERT_TRUE(form->Recording());
    EXPECT_EQ(form->CurrentNotice(), (TNotice{"Recording (F9 stops) into", folder.string()}));
    Frames(20);
    EXPECT_EQ(form->RecordingMark(), "REC 0:00 - F9 stops"); // 20 frames of 2 ms
    char32_t enter = 13;
    form->FormKeyPress(enter);
    Frames(150);
    form->FormKeyDown(KeyMinus, 0);
    Frames(30);
    const std::uint64_t digest = BoneMatrixDigest(form->State);
    form.reset(); // the window closes, still recording

    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".vorrix");
    const TRecording recording = ReadRecordingFile(files[0]);
    EXPECT_EQ(recording.ClosingDigest, digest);
    EXPECT_EQ(recording.Frames.size(), 200u);

    ResetUniformRandom(12345); // whatever the generator did meanwhile
    Start(&clock);
    form->OpenRecording(recording, files[0]);
    ASSERT_TRUE(form->PlayingBack());
    for (int i = 0; i < 1000 && form->PlayingBack(); ++i)
        Frames(1);
    EXPECT_FALSE(form->PlayingBack());
    // The world held to the closing digest when the playback ended (and advanced live in the
    // same frame, after it was drawn).
    EXPECT_EQ(form->CurrentNotice().Text, "replayed exactly");
    EXPECT_EQ(form->State.RagDolls.size(), 2u);
    EXPECT_EQ(form->State.TimeFactor.Shift(), -1);
    // Live again: the frames advance the world.
    Frames(10);
    EXPECT_NE(BoneMatrixDigest(form->State), digest);
}

TEST_F(RecordingWindowTest, DuringPlaybackPPausesOStepsTheCameraCanBeTakenAndRGivesItBack) {
    Start(&clock);
    form->FormKeyDown(KeyF9, 0);
    char32_t enter = 13;
    form->FormKeyPress(enter);
    for (int i = 0; i < 100; ++i) {
        form->State.CameraRotation.y += 0.5f; // the recording's camera turns
        Frames(1);
    }
    form->FormKeyDown(KeyF9, 0);
    ASSERT_FALSE(form->Recording());
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    form.reset();

    Start(&clock);
    form->OpenRecording(ReadRecordingFile(files[0]), files[0]);
    Frames(10);
    form->FormKeyDown(KeyP, 0);
    const std::size_t at = form->Playback->FramesApplied();
    Frames(20);
    EXPECT_EQ(form->Playback->FramesApplied(), at) << "paused, the playback stays";
    form->FormKeyDown(KeyO, 0);
    EXPECT_EQ(form->Playback->FramesApplied(), at + 1) << "O steps one recorded frame";
    form->FormKeyPress(enter);
    EXPECT_EQ(form->State.RagDolls.size(), 2u) << "Enter drops nothing of its own";
    // A left drag takes the camera: the recording's turns no longer move it.
    form->FormMouseMove(ssLeft, 10, 10);
    form->State.CameraRotation = {10, 20, 0};
    form->FormKeyDown(KeyP, 0);
    Frames(20);
    EXPECT_EQ(form->State.CameraRotation.y, 20.0f);
    form->FormKeyDown(KeyR, 0); // the recording's camera again
    Frames(1);
    EXPECT_EQ(form->State.CameraRotation.y, form->Playback->Camera().Rotation.y);
    EXPECT_GT(form->State.CameraRotation.y, 45.0f);
    for (int i = 0; i < 1000 && form->PlayingBack(); ++i)
        Frames(1);
    // The world held to the closing digest when the playback ended.
    EXPECT_EQ(form->CurrentNotice().Text, "replayed exactly");
}

// A file dropped on the window, as SDL hands it over: a bad one gets a box and changes nothing,
// a moment is opened.
TEST_F(RecordingWindowTest, AFileDroppedOnTheWindowOpensOrGetsABoxWithTheReason) {
    Start(&clock);
    Frames(50);
    form->FormKeyDown(KeyF5, 0);
    ASSERT_EQ(Files().size(), 1u);
    const auto moment = Files()[0];
    const std::uint64_t saved = BoneMatrixDigest(form->State);
    char32_t enter = 13;
    form->FormKeyPress(enter);
    Frames(50);
    const std::uint64_t now = BoneMatrixDigest(form->State);

    auto drop = [&](const std::filesystem::path& path) {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.windowID = form->WindowID();
        event.drop.file = SDL_strdup(path.c_str());
        app.Dispatch(*form, event);
    };
    const auto bad = folder / "bad.vorrix";
    std::ofstream(bad) << "not a recording";
    drop(bad);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Cannot open " + bad.string() + ":\nnot a Vorrix file");
    EXPECT_EQ(BoneMatrixDigest(form->State), now);
    EXPECT_EQ(form->State.RagDolls.size(), 2u);
    EXPECT_EQ(Files().size(), 2u); // the moment and the bad file: nothing written

    drop(moment);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(form->State.RagDolls.size(), 1u);
    EXPECT_EQ(BoneMatrixDigest(form->State), saved);
    EXPECT_EQ(form->CurrentNotice(), (TNotice{"Opened the moment", moment.filename().string()}));
}

} // namespace
