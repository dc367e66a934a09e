// The frame loop with a clock the test drives: frame-rate periods, the tick count's wrap, the
// physics step of the time factor times the frame's drawing time, paused frames at most 60 a
// second, no frames while the window cannot be seen, and screenshots of the frame drawn.
#include "app_fixture.h"
#include "physics_fixture.h"
#include "physics/start_scene.h"
#include "platform/checked_math.h"

#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <png.h>
#include <unistd.h>

namespace {

// The window's pixels as the X server shows them, row by row from the top, 0xRRGGBB each. Asked
// over the connection GL presents through, so the last swap is in.
std::vector<std::uint32_t> WindowPixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

} // namespace

class FrameLoopTest : public GLFormTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            bool done = true;
            form->ApplicationEventsIdle(done);
            ASSERT_FALSE(done) << "a drawn frame asks to be called again";
        }
    }
    FakeClock clock;
};

TEST_F(FrameLoopTest, FrameRateIsZeroUntil500msThenFramesOverElapsed) {
    for (std::uint32_t start : {1000u, 0xFFFFFF00u}) { // the second period wraps past 2^32
        SCOPED_TRACE(start);
        clock.Ticks = start;
        Start(&clock);
        ASSERT_EQ(form->LastFPSTick, start);

        clock.Ticks = start + 499;
        Frames(29);
        EXPECT_EQ(form->FPS, 0.0f);
        EXPECT_EQ(form->FrameCount, 29);

        clock.Ticks = start + 500;
        Frames(1);
        EXPECT_EQ(form->FPS, 60.0f);
        EXPECT_EQ(form->FrameCount, 0);
        EXPECT_EQ(form->LastFPSTick, start + 500);

        // The figure is kept between updates, and the next period starts from there.
        clock.Ticks = start + 500 + 1000;
        Frames(1);
        EXPECT_EQ(form->FPS, 1.0f);
        form.reset();
    }
}

TEST_F(FrameLoopTest, PhysicsStepIsTheTimeFactorTimesTheDrawingTime) {
    // At the start-up factor of 10, 50 ms of drawing advances the world 0.5 s and 2 ms 0.02 s;
    // halved twice (-, -) the factor is 2.5, and 20 ms advance it 0.05 s.
    const struct {
        std::int64_t counts;
        int halvings;
        float step;
    } cases[] = {{50'000, 0, 0.5f}, {2'000, 0, 0.02f}, {20'000, 2, 0.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        ResetUniformRandom();
        Start(&clock);
        for (int i = 0; i < c.halvings; ++i)
            form->FormKeyDown(KeyMinus, 0);
        clock.CounterStep = c.counts;
        Frames(1);

        // The same scene stepped directly must match bit for bit.
        TScene reference(TScene::StartUp);
        const auto before = BoneMatrices(reference.RagDolls);
        NewtonUpdate(reference.World.get(), c.step);
        EXPECT_FALSE(SameBits(before, BoneMatrices(reference.RagDolls)))
            << "the step moved nothing";
        EXPECT_TRUE(SameBits(BoneMatrices(form->State.RagDolls), BoneMatrices(reference.RagDolls)));
        form.reset();
        clock.CounterStep = 0;
    }
}

// T: each frame advances the world by the wall-clock time since the last frame began, times a
// factor of 1, so the simulated seconds keep up with the real ones; F2's speed says so. The
// description's pacing, at 10 times 20 ms of drawing a frame, runs into the sub-step cap.
TEST_F(FrameLoopTest, RealTimeAdvancesTheWorldByTheWallClockTimeAndTheCapIsReported) {
    Start(&clock);
    clock.CounterStep = 20'000; // 20 ms between readings
    Frames(1);
    form->FormKeyDown(KeyT, 0);
    ASSERT_TRUE(form->State.RealTime);
    EXPECT_EQ(form->State.CurrentTimeFactor().Value(), 1.0);
    const std::int64_t counter = clock.Counter, subStep = form->State.History.AtCursor().SubStep;
    Frames(20);
    const double wall = static_cast<double>(clock.Counter - counter) / clock.Frequency;
    const double simulated =
        static_cast<double>(form->State.History.AtCursor().SubStep - subStep) * kNewtonSubStep;
    EXPECT_NEAR(simulated, wall, 0.1) << "one simulated second a real one";
    EXPECT_NEAR(form->State.Speed.Rate(), 1.0, 0.05);
    EXPECT_FALSE(form->State.Speed.Capped());

    form->FormKeyDown(KeyEquals, 0); // a factor of 2
    Frames(60);
    EXPECT_NEAR(form->State.Speed.Rate(), 2.0, 0.1);

    form->FormKeyDown(KeyT, 0); // the pacing again, its factor 10 as it was
    EXPECT_EQ(form->State.CurrentTimeFactor().Value(), 10.0);
    Frames(60);
    EXPECT_TRUE(form->State.Speed.Capped()) << "10 x 20 ms wants 12 sub-steps a frame";
    EXPECT_EQ(form->State.History.AtCursor().SubStep -
                  form->State.History.Entry(form->State.History.Size() - 2).SubStep,
              kNewtonMaxSubSteps);
}

// A resized window needs no handler: from the next frame on the viewport is the new client area,
// and the overlay, logo strip included, stretches over it.
TEST_F(FrameLoopTest, AfterAResizeFramesFillTheNewClientArea) {
    Start(&clock); // the counter stands still: no physics step moves the scene between frames
    form->Show();
    SDL_SetWindowSize(form->Handle(), 800, 600);
    SDL_PumpEvents();
    ASSERT_EQ(form->ClientWidth(), 800);
    ASSERT_EQ(form->ClientHeight(), 600);
    Frames(1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<GLint, 4>{0, 0, 800, 600}));

    // That frame may still land in the old buffer, the GL driver taking up the drawable's new
    // size lazily; the frames after it are the ones to look at. Drawn with a black logo texture and
    // with one whose upper half is white, as the window shows them: the strip's upper half is where
    // the two differ.
    const auto frameWithLogo = [&](std::vector<GLubyte> texels) {
        GLuint logo = 0;
        glGenTextures(1, &logo);
        glBindTexture(GL_TEXTURE_2D, logo);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        form->State.LogoTexture = logo;
        Frames(1);
        glDeleteTextures(1, &logo);
        return WindowPixels(form->Handle());
    };
    const std::vector<std::uint32_t> plain = frameWithLogo({0, 0, 0, 255, 0, 0, 0, 255});
    const std::vector<std::uint32_t> lit = frameWithLogo({0, 0, 0, 255, 255, 255, 255, 255});
    ASSERT_EQ(plain.size(), 800u * 600u);
    ASSERT_EQ(lit.size(), plain.size());

    int left = 800, right = -1, top = 600, bottom = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (plain[y * 800 + x] != lit[y * 800 + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // 490..640 by 441..480 overlay units, its upper half white: x 612.5..800 and, counting
    // rows from the top, 551.25..575.6.
    EXPECT_NEAR(left, 613, 1);
    EXPECT_EQ(right, 799);
    EXPECT_NEAR(top, 551, 1);
    EXPECT_NEAR(bottom, 575, 1);
}

TEST_F(FrameLoopTest, FrameCountOverflowEndsTheFrameBeforeThePhysicsStep) {
    Start(&clock);
    clock.CounterStep = 50'000;
    const auto before = BoneMatrices(form->State.RagDolls);
    form->FrameCount = std::numeric_limits<std::int32_t>::max();
    bool done = true;
    EXPECT_THROW(form->ApplicationEventsIdle(done), EIntOverflow);
    EXPECT_TRUE(SameBits(before, BoneMatrices(form->State.RagDolls)));
}

// Paused: frames go on, but at most one every 1/60 s while input comes in and one every quarter
// second while none does; the world does not move.
TEST_F(FrameLoopTest, PausedFramesComeAtMost60ASecondAndTheWorldStays) {
    Start(&clock);
    clock.Counter = 10'000'000; // 10 s; the counter moves only when the test moves it
    form->FormKeyDown(KeyP, 0);
    ASSERT_TRUE(form->State.Paused);
    const auto world = BoneMatrices(form->State.RagDolls);
    const auto frameAt = [&](std::int64_t counter) {
        clock.Counter = counter;
        const std::int32_t before = form->FrameCount;
        bool done = true;
        form->ApplicationEventsIdle(done);
        EXPECT_FALSE(done) << "the loop comes back, frame or not";
        return form->FrameCount != before;
    };
    EXPECT_TRUE(frameAt(10'000'000));
    EXPECT_FALSE(frameAt(10'100'000)) << "no input: a quarter second between frames";
    EXPECT_TRUE(frameAt(10'250'000));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = form->WindowID();
    app.Dispatch(*form, motion);
    EXPECT_FALSE(frameAt(10'260'000)) << "input: still 1/60 s between frames";
    EXPECT_TRUE(frameAt(10'266'667));
    EXPECT_FALSE(frameAt(10'270'000));

    EXPECT_TRUE(SameBits(BoneMatrices(form->State.RagDolls), world));
    EXPECT_EQ(form->State.History.Size(), 1u);
}

// Minimised or hidden, the window draws nothing and the world waits; the loop is told to sleep
// until the next event. Shown again, it goes on where it was.
TEST_F(FrameLoopTest, AWindowThatCannotBeSeenDrawsNothingAndTheWorldWaits) {
    Start(&clock);
    clock.CounterStep = 50'000;
    const auto world = BoneMatrices(form->State.RagDolls);
    SDL_HideWindow(form->Handle());
    for (int i = 0; i < 3; ++i) {
        bool done = true;
        form->ApplicationEventsIdle(done);
        EXPECT_TRUE(done) << "wait for an event";
    }
    EXPECT_EQ(form->FrameCount, 0);
    EXPECT_TRUE(SameBits(BoneMatrices(form->State.RagDolls), world));

    SDL_ShowWindow(form->Handle());
    Frames(1);
    EXPECT_EQ(form->FrameCount, 1);
    EXPECT_FALSE(SameBits(BoneMatrices(form->State.RagDolls), world));
    EXPECT_EQ(form->State.History.AtCursor().SubStep, 8) << "one frame's worth, capped";
}

// F12: the next frame, overlay included, goes into a new PNG file in the pictures folder, and
// the overlay says where for three seconds. A folder that cannot be written gets a clear notice
// and nothing else happens.
class ScreenshotTest : public FrameLoopTest {
protected:
    ScreenshotTest() {
        std::filesystem::create_directories(folder);
        if (const char* old = std::getenv("XDG_PICTURES_DIR"))
            saved = old;
    }
    ~ScreenshotTest() override {
        if (saved.empty())
            ::unsetenv("XDG_PICTURES_DIR");
        else
            ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorrix-shots-" + std::to_string(::getpid()));
    std::string saved;
};

TEST_F(ScreenshotTest, F12SavesTheFrameAsTheWindowShowsItAndSaysWhere) {
    ::setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    Start(&clock);
    form->State.ShowStatistics = true; // the overlay's added text is in the picture too
    Frames(1);
    form->FormKeyDown(KeyF12, 0);
    clock.Ticks = 1000;
    Frames(1);
    const std::vector<std::uint32_t> window = WindowPixels(form->Handle());

    const std::vector<std::filesystem::path> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("vorrix-")) << files[0];
    EXPECT_EQ(files[0].extension(), ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, files[0].c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    ASSERT_EQ(window.size(), 640u * 480u);
    int differing = 0;
    for (std::size_t i = 0; i < window.size(); ++i)
        differing += ((std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) |
                      rgb[3 * i + 2]) != window[i];
    EXPECT_EQ(differing, 0) << "the file is the picture the window shows";

    EXPECT_EQ(form->CurrentNotice(), (TNotice{"Screenshot saved", files[0].string()}));
    clock.Ticks = 1000 + 2999;
    EXPECT_FALSE(form->CurrentNotice().Empty());
    clock.Ticks = 1000 + 3000;
    EXPECT_TRUE(form->CurrentNotice().Empty()) << "gone after three seconds";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenshotTest, EachF12PressSavesItsOwnFileAlsoWithinOneFrame) {
    ::setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    Start(&clock);
    for (int press = 0; press < 3; ++press)
        form->FormKeyDown(KeyF12, 0);
    Frames(3);
    const std::vector<std::filesystem::path> files = Files();
    ASSERT_EQ(files.size(), 3u) << "one file a press, each of its own frame";
    for (const auto& file : files)
        EXPECT_TRUE(file.filename().string().starts_with("vorrix-")) << file;
    EXPECT_TRUE(std::find(files.begin(), files.end(), form->CurrentNotice().Path) != files.end())
        << form->CurrentNotice().Sentence();
    Frames(1);
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenGetsANoticeAndNothingElse) {
    // There, a folder, and no file can be made in it, not even by root.
    const std::filesystem::path missing = "/proc";
    ::setenv("XDG_PICTURES_DIR", missing.c_str(), 1);
    Start(&clock);
    clock.CounterStep = 20'000;
    form->FormKeyDown(KeyF12, 0);
    Frames(1);
    const TNotice notice = form->CurrentNotice();
    EXPECT_EQ(notice.Text, "Screenshot not saved: No such file or directory") << "the reason first";
    EXPECT_TRUE(notice.Path.starts_with(missing.string() + "/vorrix-")) << notice.Path;
    EXPECT_TRUE(notice.Path.ends_with(".png")) << notice.Path;
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(messages.empty()) << "no message box";
    EXPECT_EQ(form->State.History.Size(), 2u) << "the frame went on as any other";
    EXPECT_EQ(form->ScreenshotsRequested, 0);
}
