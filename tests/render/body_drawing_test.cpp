#include "gl_test_window.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"
#include "pixel_probe.h"
#include "render/cube_mesh.h"
#include "render_fixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kSize = 64;

// A 64 x 64 window looking down -z at the square -2..2, unlit unless a test lights it, so
// pixels show colour times texel exactly.
class BodyDrawingTest : public ::testing::Test {
protected:
    // One window for the suite: the GL driver leaks a little now and then on window churn.
    static void SetUpTestSuite() { window_ = std::make_unique<GLTestWindow>(kSize, kSize, true); }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        SetFixedGLState();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    static std::unique_ptr<GLTestWindow> window_;
    TWorldHandle world_ = NewWorld();
    TBoxContainer boxes_;
};

std::unique_ptr<GLTestWindow> BodyDrawingTest::window_;

// The window columns (or rows) where a scan line changes colour.
int CountColourChanges(const std::vector<Rgb>& line) {
    int changes = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        changes += line[i] != line[i - 1] ? 1 : 0;
    return changes;
}

TEST_F(BodyDrawingTest, StaticBoxWritesItsBodyMatrixAndScalesTheCubeToItsSize) {
    const TTextureName none = 0;
    AddBox(boxes_, world_.get(), {0.5f, 0, 0}, {2, 1, 2}, {1, 1, 1}, &none);
    TStaticBox& box = boxes_.Boxes[0];
    box.Texture = nullptr;
    box.Color = {1, 0, 0};
    box.Matrix.fill(7); // stale: the draw must refresh it from the body
    DrawStaticBox(box);

    TMatrix4 reported;
    NewtonBodyGetMatrix(box.Body, &reported);
    EXPECT_EQ(box.Matrix, reported);
    EXPECT_EQ(box.Matrix[12], 0.5f);
    // Size (2, 1, 2) at x = 0.5: x from -0.5 to 1.5, y from -0.5 to 0.5; 16 pixels per unit.
    const auto red = [](const Rgb& p) { return p == Rgb{255, 0, 0}; };
    EXPECT_EQ(CountPixels(0, 0, kSize, kSize, red), 32 * 16);
    EXPECT_EQ(CountPixels(24, 24, 56, 40, red), 32 * 16);
}

TEST_F(BodyDrawingTest, StaticBoxRepeatsItsTextureByTexScaleAndResetsTheTextureMatrix) {
    // 2 x 2 checker, so each repeat of the texture is two cells along s and along t.
    const TTextureName checker =
        MakeTexture(2, 2, {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255});
    AddBox(boxes_, world_.get(), {0, 0, 0}, {2, 2, 2}, {4, 2, 1}, &checker);
    glMatrixMode(GL_TEXTURE);
    glScalef(9, 9, 9); // a leftover the draw must replace, not multiply
    glMatrixMode(GL_MODELVIEW);
    DrawStaticBox(boxes_.Boxes[0]);

    // The +Z face fills x, y in -1..1: 32 x 32 pixels with 4 repeats across and 2 up.
    std::vector<Rgb> row = ReadRegion(16, 23, 48, 24);
    std::vector<Rgb> column = ReadRegion(23, 16, 24, 48);
    EXPECT_EQ(CountColourChanges(row), 7);
    EXPECT_EQ(CountColourChanges(column), 3);
    EXPECT_TRUE(IsIdentity(GL_TEXTURE_MATRIX));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // The same box with TexScale (1, 1, 1) shows the texture once.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    boxes_.Boxes[0].TexScale = {1, 1, 1};
    DrawStaticBox(boxes_.Boxes[0]);
    EXPECT_EQ(CountColourChanges(ReadRegion(16, 23, 48, 24)), 1);
    glDeleteTextures(1, &checker);
}

TEST_F(BodyDrawingTest, BoxReadsTheTextureVariableAtDrawTime) {
    TTextureName floor = 0;
    AddBox(boxes_, world_.get(), {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, &floor);
    floor = MakeSolidTexture(0, 255, 0); // loaded after the box exists
    DrawStaticBox(boxes_.Boxes[0]);
    EXPECT_EQ(ReadPixel(32, 32), (Rgb{0, 255, 0}));
    glDeleteTextures(1, &floor);
}

TEST_F(BodyDrawingTest, BoneDrawsAtItsBodyMatrixAndLeavesItsOwnMatrixAlone) {
    AddBox(boxes_, world_.get(), {-1, 1, 0}, {1, 1, 1}, {1, 1, 1}, nullptr);
    TRagDollBone bone;
    bone.Body = boxes_.Boxes[0].Body;
    bone.Size = {1, 0.5f, 1};
    bone.Color = {0, 0, 1};
    bone.Matrix.fill(3);
    const TTextureName blueish = MakeSolidTexture(255, 255, 128);
    bone.Texture = &blueish;
    glColor3f(0.5f, 0.5f, 0.5f);
    bone.Render();

    // One unit wide, half a unit high around (-1, 1): texel (1, 1, 0.5) times colour blue.
    const auto drawn = [](const Rgb& p) { return p[0] == 0 && p[1] == 0 && p[2] >= 127; };
    EXPECT_EQ(CountPixels(0, 0, kSize, kSize, drawn), 16 * 8);
    EXPECT_EQ(CountPixels(8, 44, 24, 52, drawn), 16 * 8);
    EXPECT_EQ(ReadPixel(16, 48)[2], 128);
    EXPECT_EQ(bone.Matrix[0], 3.0f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3.0f) << "white after the draw";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(ModelviewStackDepth(), 1);
    EXPECT_TRUE(IsIdentity(GL_MODELVIEW_MATRIX));
    glDeleteTextures(1, &blueish);
}

TEST_F(BodyDrawingTest, BoneWithoutBodyThrowsBeforeTouchingGL) {
    TRagDollBone bone;
    bone.Name = "head_Bone";
    bone.Size = {1, 1, 1};
    const TTextureName texture = MakeSolidTexture(255, 255, 255);
    bone.Texture = &texture;
    glPushMatrix();
    glTranslatef(1, 2, 3);
    glColor3f(0.25f, 0.5f, 0.75f);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    try {
        bone.Render();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Body = nil for head_Bone");
    }
    EXPECT_EQ(ModelviewStackDepth(), 2);
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(before, before + 16, after));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[2], 0.75f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(CountPixels(0, 0, kSize, kSize, IsBlack), kSize * kSize) << "nothing drawn";
    glPopMatrix();
    glDeleteTextures(1, &texture);
}

// The mesh table, checked through what it must amount to rather than restated.
TEST(CubeMesh, EveryFaceIsAnOutwardQuadWithTheWholeTextureOnce) {
    const float faceNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                     {1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    for (int v = 0; v < CubeVertexCount; ++v) {
        const float* p = &CubeVertices[v * 3];
        const float* n = &CubeNormals[v * 3];
        const float* st = &CubeTexCoords[v * 2];
        const int face = v / 4;
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(n[a], faceNormals[face][a]) << "vertex " << v;
            EXPECT_EQ(std::abs(p[a]), 1.0f) << "vertex " << v;
        }
        EXPECT_EQ(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 1.0f)
            << "vertex " << v << " on its face";
        // s follows x on the Z and Y faces and y on the X faces; t follows y on the Z faces
        // and z on the others, each 0 at -1 and 1 at +1.
        const float s = face == 2 || face == 3 ? p[1] : p[0];
        const float t = face < 2 ? p[1] : p[2];
        EXPECT_EQ(st[0], (s + 1) / 2) << "vertex " << v;
        EXPECT_EQ(st[1], (t + 1) / 2) << "vertex " << v;
    }
    // Each quad runs round its four corners: consecutive corners share an edge.
    for (int v = 0; v < CubeVertexCount; ++v) {
        const float* a = &CubeVertices[v * 3];
        const float* b = &CubeVertices[(v / 4 * 4 + (v + 1) % 4) * 3];
        const int differing = (a[0] != b[0]) + (a[1] != b[1]) + (a[2] != b[2]);
        EXPECT_EQ(differing, 1) << "edge from vertex " << v;
    }
    // The corner each face starts from and the one after it fix the rest of the quad.
    const float firstCorners[6][6] = {{-1, 1, 1, 1, 1, 1},   {-1, 1, -1, 1, 1, -1},
                                      {-1, 1, 1, -1, 1, -1}, {1, 1, 1, 1, 1, -1},
                                      {-1, 1, 1, -1, 1, -1}, {-1, -1, 1, -1, -1, -1}};
    for (int face = 0; face < 6; ++face)
        for (int a = 0; a < 6; ++a)
            EXPECT_EQ(CubeVertices[face * 12 + a], firstCorners[face][a]) << "face " << face;
}

} // namespace
