// The frame loop with a clock the test drives: frame-rate periods, the tick count's wrap, and
// the physics step of ten times the frame's drawing time.
#include "app_fixture.h"
#include "platform/checked_math.h"

#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// Every bone body's matrix, in order.
std::vector<TMatrix4> BoneMatrices(const std::vector<std::unique_ptr<TRagDoll>>& ragDolls) {
    std::vector<TMatrix4> out;
    for (const auto& ragDoll : ragDolls)
        for (const auto& bone : ragDoll->Bones) {
            TMatrix4 m;
            NewtonBodyGetMatrix(bone->Body, &m);
            out.push_back(m);
        }
    return out;
}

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

bool SameBits(const std::vector<TMatrix4>& a, const std::vector<TMatrix4>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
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

TEST_F(FrameLoopTest, PhysicsStepIsTenTimesTheDrawingTime) {
    // 50 ms of drawing advances the world 0.5 s; 2 ms advances it 0.02 s.
    for (const auto& [counts, step] : {std::pair{50'000, 0.5f}, std::pair{2'000, 0.02f}}) {
        SCOPED_TRACE(counts);
        ResetUniformRandom();
        Start(&clock);
        clock.CounterStep = counts;
        Frames(1);

        // The same scene stepped directly must match bit for bit.
        NewtonWorld* world = NewtonCreate(nullptr, nullptr);
        std::vector<std::unique_ptr<TRagDoll>> reference;
        reference.push_back(std::make_unique<TRagDoll>(world, TVector3{0, 60, 0}));
        TBoxContainer boxes;
        TTextureName floor = 0;
        AddSceneBoxes(boxes, world, &floor);
        const auto before = BoneMatrices(reference);
        NewtonUpdate(world, step);
        EXPECT_FALSE(SameBits(before, BoneMatrices(reference))) << "the step moved nothing";
        EXPECT_TRUE(SameBits(BoneMatrices(form->State.RagDolls), BoneMatrices(reference)));
        reference.clear();
        NewtonDestroy(world);
        form.reset();
        clock.CounterStep = 0;
    }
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
