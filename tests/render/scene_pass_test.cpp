// The scene pass: what the start-up frame shows where, and the state it leaves for the overlay.
#include "physics/uniform_random.h"
#include "pixel_probe.h"
#include "render/frame_capture.h"
#include "scene_fixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Lit by the white light, a yellow-textured white box shows r = g, no blue, above ambient.
bool IsLitBox(const Rgb& p) {
    return std::abs(p[0] - p[1]) <= 2 && p[2] == 0 && p[0] > 60;
}
bool IsSky(const Rgb& p) {
    return p == Rgb{0, 0, 255};
}

TEST_F(ScenePassTest, EmptySceneLeavesTheCameraOnTheModelviewAndTheLightInEyeSpace) {
    BeginFrame();
    Render();
    ExpectStateOnReturn();
    // The camera transform stays: scene point p goes where ToEye puts it.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (const TVector3& p : {TVector3{0, 0, 0}, TVector3{1, 2, 3}, TVector3{-4, 0, 7}}) {
        const auto e = ToEye(p);
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row], e[row],
                        1e-4);
    }
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_EQ(light[0], 0.0f);
    EXPECT_EQ(light[1], 10.0f);
    EXPECT_EQ(light[2], 0.0f);
    EXPECT_EQ(light[3], 1.0f);
    // Only the sky dome was drawn, all round the eye.
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsSky), kWidth * kHeight);
}

TEST_F(ScenePassTest, StartUpFrameShowsTheBoxesWhereTheCameraPutsThem) {
    ResetUniformRandom();
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 60, 0}));
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    ExpectStateOnReturn();

    // Top faces of the floor slab, the highest bar and two corner blocks.
    for (const TVector3& p : {TVector3{6, -4.5f, -5}, TVector3{8, -1.5f, 8}, TVector3{0, 8.25f, 0},
                              TVector3{-8, -1.5f, -8}}) {
        const auto [x, y] = Project(p);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << p.x << "," << p.y;
        const Rgb pixel = ReadPixel(x, y);
        EXPECT_TRUE(IsLitBox(pixel)) << "at scene (" << p.x << ", " << p.y << ", " << p.z
                                     << "): " << pixel[0] << " " << pixel[1] << " " << pixel[2];
    }
    // Far above the scene, beyond the floor's edge, only the sky shows.
    EXPECT_TRUE(IsSky(ReadPixel(5, kHeight - 5)));
    EXPECT_TRUE(IsSky(ReadPixel(kWidth - 5, kHeight - 5)));
    // Boxes cover a good part of the view, the sky the rest: no pixel keeps the clear colour.
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsLitBox), kWidth * kHeight / 10);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsBlack), 0);
    // Every box's matrix was refreshed from its body: the floor's centre.
    EXPECT_EQ(boxes_.Boxes[0].Matrix[13], -5.0f);
}

TEST_F(ScenePassTest, RagdollsAreDrawnLitInTheirColourOverTheBoxes) {
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 10, 0}));
    for (const auto& bone : ragDolls_[0]->Bones)
        bone->Color = {1, 0, 0};
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    ExpectStateOnReturn();

    TMatrix4 spine;
    NewtonBodyGetMatrix(ragDolls_[0]->Spine0->Body, &spine);
    const auto [x, y] = Project({spine[12], spine[13], spine[14]});
    const Rgb pixel = ReadPixel(x, y);
    EXPECT_GT(pixel[0], 60);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(ScenePassTest, ZoomMovesTheBodiesButNotTheSky) {
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    Render();
    const int nearCount = CountPixels(0, 0, kWidth, kHeight, IsLitBox);
    zoom_ = -60;
    BeginFrame();
    Render();
    const int farCount = CountPixels(0, 0, kWidth, kHeight, IsLitBox);
    EXPECT_LT(farCount, nearCount / 2);
    // The dome stays round the eye: every pixel the boxes leave is still sky.
    const auto skyOrBox = [](const Rgb& p) { return IsSky(p) || p[2] == 0; };
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, skyOrBox), kWidth * kHeight);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsBlack), 0);
}

// The dome turns with the camera about the scene's X axis after its vertical one, and the sky
// image's top (t = 1) is its top pole. A red top quarter shows where that pole is.
TEST_F(ScenePassTest, TheSkysTopPoleFollowsTheCameraTilt) {
    glDeleteTextures(1, &sky_);
    sky_ = MakeTexture(1, 4, {0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0});
    // A quarter turn about the vertical, then a tilt of 70 degrees up: the pole stands 20
    // degrees above the middle of the view, straight ahead. Turned the other way round, it
    // would be off to the left, out of sight.
    rotation_ = {-70, 90, 0};
    BeginFrame();
    Render();
    const Rgb red{255, 0, 0};
    const double rowsPerTangent = kHeight / 2 / std::tan(30 * std::numbers::pi / 180);
    const int poleRow =
        kHeight / 2 +
        static_cast<int>(std::lround(rowsPerTangent * std::tan(20 * std::numbers::pi / 180)));
    EXPECT_EQ(ReadPixel(kWidth / 2, poleRow), red);
    EXPECT_TRUE(IsSky(ReadPixel(kWidth / 2, 5))) << "the bottom of the view is far from the pole";
    // The red cap is centred left to right.
    const std::vector<Rgb> row = ReadRegion(0, poleRow, kWidth, poleRow + 1);
    const auto first = std::find(row.begin(), row.end(), red);
    const auto last = std::find(row.rbegin(), row.rend(), red);
    ASSERT_NE(first, row.end());
    EXPECT_NEAR((first - row.begin()) + (row.rend() - 1 - last), kWidth - 1, 4);
}

TEST_F(ScenePassTest, ABoneWithoutBodyEndsThePassWithTheStackBalanced) {
    ragDolls_.push_back(std::make_unique<TRagDoll>(world_.get(), TVector3{0, 10, 0}));
    ragDolls_[0]->Head->Body = nullptr;
    AddSceneBoxes(boxes_, world_.get(), &floor_);
    BeginFrame();
    try {
        Render();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Body = nil for head_Bone");
    }
    EXPECT_EQ(ModelviewStackDepth(), 1);
    EXPECT_EQ(CountPixels(0, 0, kWidth, kHeight, IsLitBox), 0) << "no box drawn after it";

    // The next pass does not depend on the aborted one.
    ragDolls_.clear();
    BeginFrame();
    Render();
    ExpectStateOnReturn();
    EXPECT_GT(CountPixels(0, 0, kWidth, kHeight, IsLitBox), 0);
}

// The debug view over the scene: a red figure, its spine's pixel as the scene pass draws it and
// as the debug view leaves it.
TEST_F(ScenePassTest, TheBackBufferIsReadTopRowFirst) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kHeight - 10, 20, 10); // the top left corner, counted from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);

    const std::vector<std::uint8_t> pixels = ReadBackBuffer(kWidth, kHeight);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    const auto at = [&](int x, int y) { // y from the top
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(at(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(19, 9), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(20, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(0, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(0, kHeight - 1), (Rgb{0, 0, 255}));
    EXPECT_TRUE(ReadBackBuffer(0, kHeight).empty());
}

} // namespace
